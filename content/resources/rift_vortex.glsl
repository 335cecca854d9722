// The swirling void of the camp's Maelstrom panel. The void backdrop (painted in values, as the
// battlefield's) is coloured through the tide's four colours, and over it spiral arms of light
// wheel about the eye: a logarithmic spiral laid in polar space, so it turns forever without
// winding the painting up. `intensity` sets how strongly the arms and the eye's light show; the
// fill colour drawn is the deepest void, where the backdrop fades at the rim.
uniform sampler2D backdrop;
uniform float intensity = 0.85;
uniform vec4 void_color = vec4(0.035, 0.03, 0.09, 1.0);  // colour
uniform vec4 band_color = vec4(0.2, 0.12, 0.36, 1.0);    // colour
uniform vec4 arm_color = vec4(0.5, 0.36, 0.74, 1.0);     // colour
uniform vec4 eye_color = vec4(0.5, 0.93, 1.0, 1.0);      // colour
uniform vec4 tide_tint = vec4(1.0, 1.0, 1.0, 1.0);       // colour
uniform float tide_grade = 0.0;
uniform float tide_brightness = 1.0;

float vortex_hash(vec2 p) { return fract(sin(dot(p, vec2(41.3, 289.1))) * 23758.5453); }

float vortex_noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    f = f * f * (3.0 - 2.0 * f);
    return mix(mix(vortex_hash(i), vortex_hash(i + vec2(1.0, 0.0)), f.x),
               mix(vortex_hash(i + vec2(0.0, 1.0)), vortex_hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

vec3 vortex_ramp(float v) {
    if (v < 0.38) return mix(void_color.rgb, band_color.rgb, smoothstep(0.02, 0.38, v));
    if (v < 0.72) return mix(band_color.rgb, arm_color.rgb, smoothstep(0.38, 0.72, v));
    return mix(arm_color.rgb, eye_color.rgb, smoothstep(0.72, 0.98, v));
}

void main() {
    float t = motion_effects_enabled ? motion_time : 0.0;
    vec2 aspect = vec2(1.7778, 1.0);
    vec2 d = (v_uv - vec2(0.5)) * aspect;
    float r = length(d);
    float a = atan(d.y, d.x);
    // The painting breathes with a gentle twist that swings back.
    float twist = 0.06 * sin(t * 0.23) / (r * 3.0 + 0.35);
    float cs = cos(twist), sn = sin(twist);
    vec2 uv = vec2(0.5) + vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) / aspect;
    vec4 paint = texture(backdrop, clamp(uv, 0.0, 1.0));
    float value = dot(paint.rgb, vec3(0.299, 0.587, 0.114));
    float chroma = max(max(paint.r, paint.g), paint.b) - min(min(paint.r, paint.g), paint.b);
    vec3 rgb = mix(vortex_ramp(value), paint.rgb, smoothstep(0.08, 0.3, chroma));

    // Five spiral arms turning about the eye, broken by drifting noise, brightest mid-way out.
    float spiral = a * 5.0 + log(r + 0.02) * 7.5 - t * 0.55;
    float arms = pow(0.5 + 0.5 * sin(spiral), 3.0);
    float grain = vortex_noise(vec2(a * 3.0 - t * 0.2, log(r + 0.02) * 6.0 - t * 0.35) * 2.2);
    float reach = smoothstep(0.08, 0.3, r) * smoothstep(1.05, 0.35, r);
    float light = arms * (0.45 + 0.75 * grain) * reach * intensity;
    rgb += mix(band_color.rgb, arm_color.rgb, grain) * light * 0.75;
    // A fine second weave against the arms, for depth.
    float weave = pow(0.5 + 0.5 * sin(a * 9.0 - log(r + 0.02) * 12.0 + t * 0.3), 6.0);
    rgb += arm_color.rgb * weave * reach * 0.18 * intensity;
    // The eye's glow behind the portal, pulsing slowly.
    float eye = smoothstep(0.42, 0.0, r) * (0.8 + 0.2 * sin(t * 1.3));
    rgb += eye_color.rgb * eye * 0.55 * intensity;
    // The rim falls into the deepest void, the colour drawn.
    float rim = smoothstep(0.55, 1.05, r);
    rgb = mix(rgb, v_color.rgb, rim * 0.7);
    vec3 graded = mix(rgb, rgb * tide_tint.rgb * 1.25, clamp(tide_grade, 0.0, 1.0));
    frag_color = vec4(clamp(graded * tide_brightness, 0.0, 1.0), v_color.a);
}
