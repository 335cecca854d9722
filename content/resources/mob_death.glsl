// A dying creature's body: it keeps its colour variant (palette_color, palette_strength),
// whitens in a flash at the moment of death, and is eaten away in ragged patches as
// dissolve runs from 0 to 1.08, each patch burning at its rim in edge_color.
uniform vec4 palette_color = vec4(1.0, 1.0, 1.0, 1.0); // colour
uniform float palette_strength = 0.0;
uniform vec4 edge_color = vec4(0.72, 0.57, 0.44, 1.0); // colour
uniform float dissolve = 0.0;
uniform float flash = 0.0;

float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}

float value_noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = hash(i);
    float b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0));
    float d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec4 c = texture(u_texture, v_uv);
    const vec3 weights = vec3(0.299, 0.587, 0.114);
    float lum = dot(c.rgb, weights);
    float target_lum = max(dot(palette_color.rgb, weights), 0.08);
    vec3 recoloured = clamp(palette_color.rgb * (lum / target_lum) * 0.92, 0.0, 1.0);
    float keep = smoothstep(0.06, 0.16, lum) * (1.0 - smoothstep(0.86, 0.97, lum));
    vec3 rgb = mix(c.rgb, recoloured, clamp(palette_strength, 0.0, 1.0) * keep);

    // Noise in picture pixels, so a frame of an atlas dissolves like a picture of its own.
    vec2 px = v_uv * vec2(textureSize(u_texture, 0));
    float n = 0.7 * value_noise(px / 56.0) + 0.3 * value_noise(px / 16.0);
    float cut = dissolve;
    float alpha = c.a * smoothstep(cut - 0.02, cut + 0.02, n);
    float rim = (1.0 - smoothstep(cut, cut + 0.12, n)) * step(0.001, dissolve);
    rgb = mix(rgb, edge_color.rgb * 1.35, rim);
    rgb = mix(rgb, vec3(1.0), clamp(flash, 0.0, 1.0) * 0.85);
    frag_color = vec4(rgb, alpha) * v_color;
}
