// Cut stone for the Maelstrom's lanes, slabs and plinths: the colour drawn, mottled by a fixed
// value noise laid in screen space and crossed by faint pale veins, so the rock is not flat paint.
uniform float grain = 0.18;
uniform float vein_strength = 0.10;

float stone_hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

float stone_noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    float a = stone_hash(i);
    float b = stone_hash(i + vec2(1.0, 0.0));
    float c = stone_hash(i + vec2(0.0, 1.0));
    float d = stone_hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, f.x), mix(c, d, f.x), f.y);
}

void main() {
    vec2 p = gl_FragCoord.xy;
    float n = stone_noise(p / 22.0) * 0.5 + stone_noise(p / 8.0) * 0.32 + stone_noise(p / 2.7) * 0.18;
    float vein = 1.0 - smoothstep(0.0, 0.035, abs(stone_noise(p / 46.0 + vec2(3.1, 7.7)) - 0.5));
    vec4 c = texture(u_texture, v_uv) * v_color;
    vec3 rgb = c.rgb * (1.0 + grain * (n - 0.5) * 2.0) + vec3(0.62, 0.92, 0.9) * vein * vein_strength;
    frag_color = vec4(clamp(rgb, 0.0, 1.0), c.a);
}
