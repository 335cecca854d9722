// Light added to what lies below: embers, wisps, glows, flame cores and lightning. The
// blend adds the colour times its alpha, so a fading particle fades its light.
void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    frag_color = c;
}
