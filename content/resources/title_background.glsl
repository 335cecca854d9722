// The title picture. It swaps the painted crow on its perch for the clean plate (the live
// crow flies there instead), lets mist drift and lantern light breathe with ambience_time,
// and paints the glow under PLAY and the three plaques: hover warms, press darkens, a glint
// band sweeps across while a sweep value is in 0..1, and launch_flash floods the screen
// from PLAY. The rectangles are those of the painted banner and plaques (uv units).
uniform sampler2D crow_clean_plate;
uniform float ambience_time = 0.0;
uniform float hover_amount = 0.0;
uniform float press_amount = 0.0;
uniform float sweep_progress = 2.0;
uniform vec3 plaque_hover = vec3(0.0, 0.0, 0.0);
uniform vec3 plaque_press = vec3(0.0, 0.0, 0.0);
uniform vec3 plaque_sweep = vec3(2.0, 2.0, 2.0);
uniform float launch_flash = 0.0;
uniform vec4 play_rect = vec4(0.3958, 0.5648, 0.2083, 0.1111);
uniform vec4 crow_rect = vec4(0.0625, 0.3241, 0.1510, 0.2315);

const vec4 PLAQUES[3] = vec4[3](vec4(0.2854, 0.7519, 0.1333, 0.0963), vec4(0.4333, 0.7519, 0.1333, 0.0963),
                                vec4(0.5813, 0.7519, 0.1333, 0.0963));

float inside(vec2 uv, vec4 r) {
    vec2 lo = r.xy, hi = r.xy + r.zw;
    vec2 s = smoothstep(lo - 0.004, lo + 0.004, uv) * (1.0 - smoothstep(hi - 0.004, hi + 0.004, uv));
    return s.x * s.y;
}

// Hover, press and glint over one button rectangle.
vec3 button_light(vec3 rgb, vec2 uv, vec4 r, float hover, float press, float sweep, float alpha) {
    float m = inside(uv, r);
    if (m <= 0.0) return rgb;
    vec2 local = (uv - r.xy) / r.zw;
    float edge = 1.0 - smoothstep(0.25, 0.75, length(local - 0.5));
    float glow = glow_enabled ? 1.0 : 0.0;
    vec3 lit = rgb * (1.0 + 0.35 * hover * edge * glow) + vec3(0.16, 0.1, 0.02) * hover * edge * glow;
    lit *= 1.0 - 0.22 * press;
    if (sweep >= 0.0 && sweep <= 1.0) {
        float along = (local.x + (1.0 - local.y) * 0.35) / 1.35;
        float band = 1.0 - smoothstep(0.0, 0.07, abs(along - mix(-0.15, 1.15, sweep)));
        lit += vec3(1.0, 0.9, 0.65) * band * 0.55 * alpha * glow;
    }
    return mix(rgb, lit, m);
}

void main() {
    vec2 uv = v_uv;
    vec4 c = texture(u_texture, uv);
    // The painted crow gives way to the plate wherever the plate has paint.
    if (inside(uv, crow_rect) > 0.0) {
        vec2 p = (uv - crow_rect.xy) / crow_rect.zw;
        vec4 plate = texture(crow_clean_plate, p);
        c.rgb = mix(c.rgb, plate.rgb, plate.a * inside(uv, crow_rect));
    }
    vec3 rgb = c.rgb;
    // Mist low over the valley, drifting slowly.
    float mist = 0.5 + 0.5 * sin(uv.x * 9.0 + ambience_time * 0.21) * sin(uv.x * 4.0 - ambience_time * 0.13 + uv.y * 6.0);
    rgb += vec3(0.55, 0.5, 0.62) * mist * smoothstep(0.62, 0.82, uv.y) * (1.0 - smoothstep(0.82, 1.0, uv.y)) * 0.08;
    // Warm lights breathe.
    float warm = max(rgb.r - rgb.b, 0.0) * smoothstep(0.6, 0.9, rgb.r);
    rgb *= 1.0 + warm * 0.12 * sin(ambience_time * 2.3 + uv.x * 31.0);

    rgb = button_light(rgb, uv, play_rect, hover_amount, press_amount, sweep_progress, c.a);
    for (int i = 0; i < 3; ++i) rgb = button_light(rgb, uv, PLAQUES[i], plaque_hover[i], plaque_press[i], plaque_sweep[i], c.a);

    float flash_fall = 1.0 - smoothstep(0.0, 0.9, distance(uv, play_rect.xy + play_rect.zw * 0.5));
    rgb = mix(rgb, vec3(1.0, 0.93, 0.78), clamp(launch_flash * (0.35 + 0.65 * flash_fall), 0.0, 1.0));
    frag_color = vec4(rgb, c.a) * v_color;
}
