// The back button's glint: a soft diagonal band of light crosses the picture as
// sweep_progress runs from 0 to 1 (a value outside 0..1 draws none), and hover_lift
// brightens the whole picture while the pointer is over it.
uniform float sweep_progress = 2.0;
uniform float sweep_strength = 0.7;
uniform float hover_lift = 0.0;

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    vec3 rgb = c.rgb * (1.0 + hover_lift);
    if (sweep_progress >= 0.0 && sweep_progress <= 1.0) {
        // The band runs from the lower left to the upper right, starting off the picture.
        float along = (v_uv.x + (1.0 - v_uv.y)) * 0.5;
        float centre = mix(-0.25, 1.25, sweep_progress);
        float band = 1.0 - smoothstep(0.0, 0.12, abs(along - centre));
        rgb += vec3(1.0, 0.95, 0.8) * band * sweep_strength * c.a;
    }
    frag_color = vec4(rgb, c.a);
}
