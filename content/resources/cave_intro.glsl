// The crypt wall of the opening: the wall picture, a hole of warm light at the centre whose
// size is `opening` (in screen heights; 1.3 clears the screen), a trembling rim that shakes
// with `impact`, dust glittering in the beam by `clock`, and `veil` fading all of it away.
// `aspect` (width / height) keeps the hole round on any screen.
uniform float opening = 0.025;
uniform float clock = 0.0;
uniform float impact = 0.0;
uniform float veil = 1.0;
uniform float aspect = 1.7778;

float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

void main() {
    vec2 uv = v_uv;
    vec2 p = vec2((uv.x - 0.5) * aspect, uv.y - 0.5);
    // A ragged rim: the hole is cut from broken stone, not a circle.
    float a = atan(p.y, p.x);
    float rag = 0.06 * sin(a * 7.0 + 1.3) + 0.04 * sin(a * 13.0 - 0.7) + 0.03 * sin(a * 23.0 + clock * 0.5 * impact);
    float r = length(p) / max(opening, 0.0001);
    float edge = r - (1.0 + rag);
    vec2 shake = vec2(sin(clock * 89.0), cos(clock * 73.0)) * impact * 0.004;
    vec4 wall = texture(u_texture, uv + shake);
    // The light beyond: warm at the centre, paling outward.
    vec3 light = mix(vec3(1.0, 0.86, 0.58), vec3(0.98, 0.7, 0.38), clamp(length(p) * 1.6, 0.0, 1.0));
    light += hash(floor(uv * vec2(240.0, 135.0)) + floor(clock * 6.0)) * 0.06;
    // Light leaking through the crack before it breaks, and round the rim after.
    float glow = exp(-max(edge, 0.0) * 2.4) * (0.55 + 0.45 * impact);
    vec3 rgb = wall.rgb + vec3(1.0, 0.72, 0.4) * glow * 0.35;
    float hole = 1.0 - smoothstep(-0.04, 0.04, edge);
    rgb = mix(rgb, light, hole);
    // A dark lip just outside the hole, so the stone reads as thick.
    rgb *= 1.0 - 0.45 * smoothstep(0.0, 0.05, edge) * (1.0 - smoothstep(0.05, 0.22, edge));
    frag_color = vec4(rgb, wall.a * veil) * v_color;
}
