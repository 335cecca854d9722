// Test material: inverts whatever was drawn behind it.
void main() {
    vec3 behind = texture(screen_texture, gl_FragCoord.xy / screen_size_px).rgb;
    frag_color = vec4(vec3(1.0) - behind, 1.0);
}
