// The campfire's night backdrop: the painted refuge under a slow breathing firelight. The
// warm light pools round the fire and pulses faintly; far from it the moonlight cools the
// colours. It takes no parameters of its own: the motion clock is a global, and with
// motion effects off the light holds still.
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    // The fire's centre in the picture (960, 620 of 1920 x 1080).
    vec2 fire = vec2(0.5, 0.574);
    vec2 d = (v_uv - fire) * vec2(1.78, 1.0);
    float near = 1.0 - smoothstep(0.0, 0.62, length(d));
    float t = motion_effects_enabled ? motion_time : 0.0;
    float breath = 0.94 + 0.04 * sin(t * 2.1) + 0.02 * sin(t * 5.3 + 1.7);
    vec3 warm = c.rgb * mix(vec3(1.0), vec3(1.28, 1.05, 0.82), near * breath);
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 moon = mix(c.rgb, vec3(lum) * vec3(0.78, 0.88, 1.08), 0.35);
    vec3 rgb = mix(moon, warm, clamp(near * 1.4, 0.0, 1.0));
    frag_color = vec4(rgb, c.a);
}
