// The camp's fractured crystal portal: the picture drawn with light moving through it. A glint
// sweeps diagonally across the facets, the cracks' cyan glows breathe, and the pale heart
// shimmers; the tint drawn (the portal lit while its entrance is hovered) multiplies it all. With
// glows off only the picture shows; with motion off the light stands still.
float crystal_hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

void main() {
    float t = motion_effects_enabled ? motion_time : 0.0;
    vec4 c = texture(u_texture, v_uv);
    vec3 rgb = c.rgb;
    if (glow_enabled) {
        float luma = dot(rgb, vec3(0.299, 0.587, 0.114));
        // The sweep: a soft diagonal band crossing every 6 seconds, caught by the bright facets.
        float sweep = fract(t / 6.0) * 2.6 - 0.8;
        float band = smoothstep(0.16, 0.0, abs(v_uv.x + v_uv.y * 0.6 - sweep * 1.6 + 0.3));
        rgb += vec3(0.85, 0.95, 1.0) * band * smoothstep(0.35, 0.9, luma) * 0.45;
        // The cyan of the cracks and the violet of the rim breathe at their own paces.
        float cyan = smoothstep(0.15, 0.5, c.g + c.b - 2.0 * c.r);
        rgb += vec3(0.25, 0.85, 1.0) * cyan * (0.12 + 0.12 * sin(t * 2.1));
        float violet = smoothstep(0.15, 0.45, c.r + c.b - 2.0 * c.g);
        rgb += vec3(0.55, 0.3, 1.0) * violet * (0.08 + 0.08 * sin(t * 1.4 + 1.7));
        // A sparkle here and there on the facets.
        vec2 cell = floor(v_uv * 26.0);
        float spark = step(0.985, crystal_hash(cell)) * (0.5 + 0.5 * sin(t * 3.0 + crystal_hash(cell + 7.0) * 6.28));
        rgb += vec3(1.0) * spark * smoothstep(0.45, 0.8, luma) * 0.35;
        // The heart: a slow shimmer at the centre.
        float heart = smoothstep(0.22, 0.0, length(v_uv - vec2(0.5)));
        rgb += vec3(0.75, 0.9, 1.0) * heart * (0.1 + 0.06 * sin(t * 1.3)) * c.a;
    }
    frag_color = vec4(clamp(rgb, 0.0, 1.0), c.a) * v_color;
}
