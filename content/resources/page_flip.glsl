// A book's page turning over on its spine now and then: the right page's band sweeps to the
// left page, lifted and shaded as it goes, with a warm glow that hover_strength raises.
uniform float spine_u = 0.5;
uniform float half_width_right = 0.2;
uniform float half_width_left = 0.2;
uniform float page_top_spine = 0.33;
uniform float page_top_outer = 0.28;
uniform float page_bot_spine = 0.6;
uniform float page_bot_outer = 0.54;
uniform float lift_top = 0.03;
uniform float lift_bottom = 0.01;
uniform float flip_period = 4.0;
uniform float flip_duration = 1.1;
uniform vec4 glow_tint = vec4(0.74, 0.5, 0.22, 1.0);
uniform float glow_strength = 0.12;
uniform vec4 parchment = vec4(0.82, 0.71, 0.5, 1.0);
uniform float paper_wash = 0.25;
uniform float sheen = 0.18;
uniform float hover_strength = 0.0;

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float t = motion_effects_enabled ? motion_time : 0.0;
    float phase = mod(t, max(flip_period, 0.1));
    float k = clamp(phase / max(flip_duration, 0.01), 0.0, 1.0);
    // Where the turning page's edge stands, from the right page's outer edge over to the left's.
    float edge = mix(spine_u + half_width_right, spine_u - half_width_left, smoothstep(0.0, 1.0, k));
    float across = clamp((v_uv.x - (spine_u - half_width_left)) / (half_width_left + half_width_right), 0.0, 1.0);
    float top = mix(page_top_spine, page_top_outer, abs(across - 0.5) * 2.0) - lift_top * sin(k * 3.14159);
    float bottom = mix(page_bot_spine, page_bot_outer, abs(across - 0.5) * 2.0) + lift_bottom * sin(k * 3.14159);
    bool on_page = v_uv.y > top && v_uv.y < bottom && k < 1.0 && phase < flip_duration;
    float band = on_page ? 1.0 - smoothstep(0.0, 0.035, abs(v_uv.x - edge)) : 0.0;
    vec3 rgb = mix(c.rgb, parchment.rgb, band * paper_wash * c.a);
    rgb += vec3(sheen) * band * c.a;
    float glow = glow_enabled ? glow_strength * (0.4 + hover_strength) : 0.0;
    rgb += glow_tint.rgb * glow * c.a * smoothstep(0.3, 0.9, dot(c.rgb, vec3(0.333)));
    frag_color = vec4(rgb, c.a);
}
