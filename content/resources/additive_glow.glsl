// Light added to what lies below: embers, wisps, glows, flame cores and lightning. The
// colour is premultiplied by its own alpha, so a fading particle fades its light; with
// glow switched off in the video settings the light is halved, never gone, so the map
// keeps its fires and beacons.
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    float strength = glow_enabled ? 1.0 : 0.5;
    frag_color = vec4(c.rgb * c.a * strength, c.a);
}
