// The lighthouse's sweeping beam: a wedge of light from its source at the left edge, widest
// and faintest at its far end. Across the width the light falls off smoothly from the
// centre line; along the length it fades out and opens up like a cone.
uniform vec4 light_color = vec4(1.0, 0.93, 0.7, 0.6);  // colour
uniform float beam_length = 600.0;
uniform float beam_width = 160.0;

void main() {
    float along = clamp(v_uv.x, 0.0, 1.0);
    float across = abs(v_uv.y - 0.5) * 2.0;
    // The cone: near the source only the centre is lit, at the far end the whole width.
    float opening = mix(0.18, 1.0, smoothstep(0.0, 0.85, along));
    float edge = 1.0 - smoothstep(opening * 0.55, opening, across);
    float fade = (1.0 - smoothstep(0.45, 1.0, along)) * smoothstep(0.0, 0.04, along);
    // Long beams keep a little more light at their ends than short ones.
    float reach = clamp(beam_length / max(beam_width * 4.0, 1.0), 0.6, 1.4);
    float a = light_color.a * edge * pow(fade, 1.0 / reach) * v_color.a;
    frag_color = vec4(light_color.rgb, a);
}
