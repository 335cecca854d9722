// A supply's portrait, cut from the supply atlas. Animated (on the counter and the inspection
// plate) it floats a little, its bright parts breathe a glow in its kind's colour and a slow
// glint passes over it now and then; it rests while motion effects are off. region_uv is the
// supply's rectangle in the atlas (left, top, width, height as shares of the atlas),
// item_kind its kind (0 heart, 1 ice crystal, 2 dynamite, 3 nuclear bomb, 4 frost globe,
// -1 another id) and phase its own start, so that props side by side move out of step.
uniform bool animated = false;
uniform int item_kind = -1;
uniform float phase = 0.0;
uniform vec4 region_uv = vec4(0.0, 0.0, 1.0, 1.0);

vec3 kind_glow(int kind) {
    if (kind == 0) return vec3(1.0, 0.42, 0.62);
    if (kind == 1) return vec3(0.55, 0.9, 1.0);
    if (kind == 2) return vec3(1.0, 0.58, 0.22);
    if (kind == 3) return vec3(0.86, 1.0, 0.42);
    if (kind == 4) return vec3(0.62, 0.95, 1.0);
    return vec3(1.0, 0.84, 0.5);
}

void main() {
    bool moving = animated && motion_effects_enabled;
    float t = moving ? motion_time + phase : phase;
    vec2 size = max(region_uv.zw, vec2(0.00001));
    vec2 local = (v_uv - region_uv.xy) / size;
    vec2 src = clamp(local + vec2(0.0, moving ? sin(t * 1.6) * 0.012 : 0.0), vec2(0.002), vec2(0.998));
    vec4 c = texture(u_texture, region_uv.xy + src * size);
    float bright = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    float pulse = moving ? 0.5 + 0.5 * sin(t * 2.1) : 0.35;
    float glow = glow_enabled ? 0.16 * pulse * smoothstep(0.45, 0.95, bright) : 0.0;
    vec3 rgb = c.rgb + kind_glow(item_kind) * glow * c.a;
    if (moving && glow_enabled) {
        float sweep = fract(t * 0.13) * 3.2 - 1.1;
        float band = 1.0 - smoothstep(0.0, 0.07, abs(src.x * 0.8 + src.y * 0.6 - sweep));
        rgb += vec3(1.0, 0.95, 0.82) * band * 0.28 * c.a;
    }
    frag_color = vec4(rgb, c.a) * v_color;
}
