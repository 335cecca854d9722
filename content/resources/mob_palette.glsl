// A creature's colour variant: the picture's own shading is kept and its colours are
// pulled toward palette_color by palette_strength. Dark outlines stay dark and the
// brightest glints stay bright, so the kind still reads at a glance.
uniform vec4 palette_color = vec4(1.0, 1.0, 1.0, 1.0); // colour
uniform float palette_strength = 0.0;

void main() {
    vec4 c = texture(u_texture, v_uv);
    const vec3 weights = vec3(0.299, 0.587, 0.114);
    float lum = dot(c.rgb, weights);
    float target_lum = max(dot(palette_color.rgb, weights), 0.08);
    vec3 recoloured = clamp(palette_color.rgb * (lum / target_lum) * 0.92, 0.0, 1.0);
    float keep = smoothstep(0.06, 0.16, lum) * (1.0 - smoothstep(0.86, 0.97, lum));
    vec3 rgb = mix(c.rgb, recoloured, clamp(palette_strength, 0.0, 1.0) * keep);
    frag_color = vec4(rgb, c.a) * v_color;
}
