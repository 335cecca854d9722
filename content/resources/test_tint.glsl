// Test material: mixes the sprite towards a colour by an amount; glow_enabled adds a lift.
uniform float amount = 0.0;
uniform vec4 tint = vec4(1.0, 1.0, 1.0, 1.0); // colour
uniform int steps = 4;
uniform bool invert = false;
uniform vec2 shift = vec2(0.0, 0.0);

void main() {
    vec4 c = texture(u_texture, v_uv + shift) * v_color;
    vec3 rgb = mix(c.rgb, tint.rgb, amount);
    if (invert) rgb = vec3(1.0) - rgb;
    frag_color = vec4(rgb, c.a);
}
