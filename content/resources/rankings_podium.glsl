// The rankings medallion: the podium's steps light one after another, first to third, in a
// slow round, and the crown keeps a faint shine while glows are on.
uniform float period = 4.8;
uniform float strength = 0.35;

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float t = motion_effects_enabled ? motion_time : 0.0;
    float k = mod(t, period) / period;
    float step_at = v_uv.x < 0.42 ? 0.33 : (v_uv.x < 0.58 ? 0.0 : 0.66);
    float lit = 1.0 - smoothstep(0.0, 0.12, abs(k - step_at - 0.1));
    float low = smoothstep(0.45, 0.55, v_uv.y);
    float crown = glow_enabled && v_uv.y < 0.35 ? 0.12 : 0.0;
    vec3 rgb = c.rgb * (1.0 + (lit * strength * low + crown) * c.a);
    frag_color = vec4(rgb, c.a);
}
