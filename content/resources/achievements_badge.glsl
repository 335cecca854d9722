// The honours medallion's glint: a narrow band of light crosses the trophy every few seconds
// and the gold warms slightly between passes.
uniform float period = 5.5;
uniform float strength = 0.55;

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float t = motion_effects_enabled ? motion_time : 0.0;
    float k = mod(t, period) / 1.1;
    float along = (v_uv.x + (1.0 - v_uv.y)) * 0.5;
    float band = k <= 1.0 ? 1.0 - smoothstep(0.0, 0.08, abs(along - mix(-0.2, 1.2, k))) : 0.0;
    float gold = smoothstep(0.1, 0.4, c.r - c.b);
    vec3 rgb = c.rgb + vec3(1.0, 0.93, 0.7) * band * strength * gold * c.a;
    frag_color = vec4(rgb, c.a);
}
