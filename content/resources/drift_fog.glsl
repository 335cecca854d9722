// A sheet of fog drifting across a zone panel: noise scrolled by fog_speed and scaled by
// fog_scale, densest around the height y_bias (a fraction of the panel) and thinning away
// from it over softness. It only adds haze; the panel shows through.
uniform sampler2D noise_tex;
uniform vec4 fog_color = vec4(0.7, 0.75, 0.8, 1.0);  // colour
uniform float opacity = 0.25;
uniform float fog_scale = 1.5;
uniform vec2 fog_speed = vec2(0.03, 0.006);
uniform float y_bias = 0.65;
uniform float softness = 0.35;

void main() {
    float t = motion_effects_enabled ? motion_time : 0.0;
    vec2 uv = v_uv * vec2(fog_scale * 1.78, fog_scale);
    float a = texture(noise_tex, uv + fog_speed * t).r;
    float b = texture(noise_tex, uv * 1.9 - fog_speed * t * 0.6 + vec2(0.37, 0.11)).r;
    float n = smoothstep(0.25, 0.85, a * 0.65 + b * 0.35);
    float height = 1.0 - smoothstep(0.0, max(softness, 0.01), abs(v_uv.y - y_bias));
    float alpha = clamp(opacity * n * height, 0.0, 1.0) * v_color.a;
    frag_color = vec4(fog_color.rgb, alpha);
}
