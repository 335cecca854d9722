// A diamond pack's picture in the shop's diamond store. The bright facets of the gems twinkle
// in a scatter of small stars, more of them the richer the pack (abundance 0..1), and a slow
// sheen sweeps across; the rewarded ad's small screen (is_tv) flickers with scan lines instead.
// transparent_matte keeps the picture's own transparency (else the clear parts show as a dark
// matte), art_zoom scales the picture about its centre and phase starts each picture out of
// step. Glints need glowing effects, movement needs motion effects.
uniform bool transparent_matte = true;
uniform float art_zoom = 1.0;
uniform float abundance = 0.3;
uniform bool is_tv = false;
uniform float phase = 0.0;

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

void main() {
    float t = motion_effects_enabled ? motion_time + phase : phase;
    vec2 uv = (v_uv - 0.5) / max(art_zoom, 0.01) + 0.5;
    vec4 c = texture(u_texture, clamp(uv, vec2(0.0), vec2(1.0)));
    if (uv.x < 0.0 || uv.y < 0.0 || uv.x > 1.0 || uv.y > 1.0) c = vec4(0.0);
    if (!transparent_matte) c = vec4(mix(vec3(0.04, 0.03, 0.05), c.rgb, c.a), 1.0);
    vec3 rgb = c.rgb;
    float bright = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    if (is_tv) {
        float scan = 0.92 + 0.08 * sin(uv.y * 420.0 + t * 6.0);
        rgb *= scan;
        rgb += vec3(0.2, 0.45, 0.6) * (glow_enabled ? 0.08 * (0.5 + 0.5 * sin(t * 3.1)) : 0.0) * c.a;
    } else if (glow_enabled) {
        // Twinkles: one candidate per cell, lit in turn, only over bright gem faces.
        vec2 cell = floor(uv * 22.0);
        vec2 inner = fract(uv * 22.0) - 0.5;
        float pick = hash(cell);
        float lit = step(1.0 - 0.35 * clamp(abundance, 0.0, 1.0), pick);
        float beat = pow(max(0.0, sin(t * (1.3 + pick * 1.7) + pick * 40.0)), 12.0);
        float star = max(0.0, 1.0 - 9.0 * abs(inner.x) - 40.0 * abs(inner.y)) +
                     max(0.0, 1.0 - 40.0 * abs(inner.x) - 9.0 * abs(inner.y));
        rgb += vec3(1.0, 0.97, 0.88) * lit * beat * star * smoothstep(0.45, 0.85, bright) * c.a;
        float sweep = fract(t * 0.09) * 2.6 - 0.8;
        float band = 1.0 - smoothstep(0.0, 0.06, abs(uv.x * 0.7 + uv.y * 0.5 - sweep));
        rgb += vec3(1.0, 0.93, 0.78) * band * (0.1 + 0.12 * abundance) * smoothstep(0.3, 0.8, bright) * c.a;
    }
    frag_color = vec4(rgb, c.a) * v_color;
}
