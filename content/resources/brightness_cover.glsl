// The brightness cover: every pixel of the frame behind it, each channel raised to the
// power 1 / brightness (above 1 lifts the shadows, below 1 darkens them), fully opaque.
uniform float brightness = 1.0;

void main() {
    // Nearest sampling: one texel of the frame for each pixel covered.
    vec3 behind = texelFetch(screen_texture, ivec2(gl_FragCoord.xy), 0).rgb;
    frag_color = vec4(pow(max(behind, vec3(0.0)), vec3(1.0 / max(brightness, 0.01))), 1.0);
}
