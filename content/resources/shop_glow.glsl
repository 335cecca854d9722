// The shop medallion's warm shimmer: a slow golden pulse over the bright parts of the art and
// a soft rim of light that breathes with it. Still while motion effects are off.
uniform float strength = 0.22;

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float t = motion_effects_enabled ? motion_time : 0.0;
    float pulse = 0.5 + 0.5 * sin(t * 1.8);
    float bright = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 gold = vec3(1.0, 0.84, 0.45);
    float glow = glow_enabled ? strength * pulse * smoothstep(0.35, 0.9, bright) : 0.0;
    frag_color = vec4(c.rgb + gold * glow * c.a, c.a);
}
