// The Maelstrom's void behind the battlefield. The backdrop is painted in values: the void dark,
// the swirling bands in the middle tones, the arms light and the eye brightest, with a few true
// colours (crystal glints) of its own. The shader colours the values through the tide's four
// colours (void, band, arm, eye), keeps the painted colours, turns the swirl slowly about the eye
// while motion effects are on, and grades the result toward the tide's tint.
uniform sampler2D backdrop;
uniform vec4 void_color = vec4(0.035, 0.03, 0.09, 1.0);  // colour
uniform vec4 band_color = vec4(0.2, 0.12, 0.36, 1.0);    // colour
uniform vec4 arm_color = vec4(0.5, 0.36, 0.74, 1.0);     // colour
uniform vec4 eye_color = vec4(0.5, 0.93, 1.0, 1.0);      // colour
uniform vec4 tide_tint = vec4(1.0, 1.0, 1.0, 1.0);       // colour
uniform float tide_grade = 0.0;
uniform float tide_brightness = 1.0;
uniform vec2 eye_at = vec2(0.5, 0.5);

vec3 ramp(float v) {
    if (v < 0.38) return mix(void_color.rgb, band_color.rgb, smoothstep(0.02, 0.38, v));
    if (v < 0.72) return mix(band_color.rgb, arm_color.rgb, smoothstep(0.38, 0.72, v));
    return mix(arm_color.rgb, eye_color.rgb, smoothstep(0.72, 0.98, v));
}

void main() {
    float t = motion_effects_enabled ? motion_time : 0.0;
    vec2 aspect = vec2(1.7778, 1.0);
    vec2 d = (v_uv - eye_at) * aspect;
    float r = length(d);
    // A slow breathing twist, strongest near the eye; it swings back, so the painting never winds up.
    float twist = 0.05 * sin(t * 0.21) / (r * 3.0 + 0.35);
    float cs = cos(twist), sn = sin(twist);
    vec2 uv = eye_at + vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs) / aspect;
    vec4 paint = texture(backdrop, clamp(uv, 0.0, 1.0));
    float value = dot(paint.rgb, vec3(0.299, 0.587, 0.114));
    float chroma = max(max(paint.r, paint.g), paint.b) - min(min(paint.r, paint.g), paint.b);
    vec3 rgb = mix(ramp(value), paint.rgb, smoothstep(0.08, 0.3, chroma));
    // The eye's light pulses gently.
    rgb += eye_color.rgb * 0.08 * (0.5 + 0.5 * sin(t * 1.3)) * smoothstep(0.2, 0.0, r);
    vec3 graded = mix(rgb, rgb * tide_tint.rgb * 1.25, clamp(tide_grade, 0.0, 1.0));
    frag_color = vec4(clamp(graded * tide_brightness, 0.0, 1.0), 1.0) * v_color;
}
