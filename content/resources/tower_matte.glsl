// The cannon turret's surface: painted iron and wood without a shine. Highlights are
// rolled off and the colours pulled a little toward their own grey, so the turret sits
// in the same flat light as the stone base under it. The tower's tint (which may be
// brighter than white during a surge) multiplies the result.
uniform float highlight_roll = 0.35;
uniform float desaturate = 0.12;

void main() {
    vec4 c = texture(u_texture, v_uv);
    float lum = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    vec3 rgb = mix(c.rgb, vec3(lum), clamp(desaturate, 0.0, 1.0));
    float over = max(lum - 0.7, 0.0);
    rgb -= vec3(over * clamp(highlight_roll, 0.0, 1.0));
    frag_color = vec4(max(rgb, vec3(0.0)), c.a) * v_color;
}
