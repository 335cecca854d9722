// The Nuclear Bomb's blast over the whole screen, driven by age (seconds since the bomb
// fell): nothing while the warhead falls, then a white-out at the impact, an orange bloom
// swelling from the point of impact, and smoke that darkens the field before it clears.
uniform float age = 0.0;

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

float smoke(vec2 p) {
    return 0.55 * value_noise(p) + 0.3 * value_noise(p * 2.3 + 7.1) + 0.15 * value_noise(p * 5.1 - 3.3);
}

void main() {
    vec2 screen = gl_FragCoord.xy / screen_size_px;
    screen.y = 1.0 - screen.y;
    // Distance from the point of impact, in screen heights.
    vec2 aspect = vec2(screen_size_px.x / screen_size_px.y, 1.0);
    vec2 d = (screen - vec2(0.5, 0.58)) * aspect;
    float r = length(d);
    float t = age - 1.65;
    if (t < 0.0) {
        // A faint red warning glow while the warhead falls.
        float warn = smoothstep(0.0, 1.65, age) * 0.18 * (1.0 - smoothstep(0.0, 0.6, r));
        frag_color = vec4(0.9, 0.25, 0.1, warn);
        return;
    }
    float white = exp(-t * 2.6);
    float front = 0.15 + 1.4 * (1.0 - exp(-t * 1.1));
    float bloom = (1.0 - smoothstep(front * 0.35, front, r)) * exp(-max(t - 0.6, 0.0) * 0.45);
    vec3 fire = mix(vec3(1.0, 0.42, 0.08), vec3(1.0, 0.86, 0.45), 1.0 - smoothstep(0.0, front * 0.6, r));
    float billow = smoke(d * 3.0 + vec2(0.0, t * 0.35));
    float dark = smoothstep(0.6, 3.2, t) * (0.55 + 0.35 * billow) * (1.0 - smoothstep(6.6, 8.0, age));
    vec3 rgb = mix(vec3(0.05, 0.035, 0.03), fire, clamp(bloom * (0.7 + 0.3 * billow), 0.0, 1.0));
    rgb = mix(rgb, vec3(1.0, 0.98, 0.92), white);
    float alpha = clamp(max(max(white, bloom * 0.9), dark), 0.0, 1.0) * (1.0 - smoothstep(7.2, 8.0, age));
    frag_color = vec4(rgb, alpha);
}
