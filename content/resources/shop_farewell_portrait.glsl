// Tarnwick's round portrait in the farewell bubble. speaking (0 silent, 1 fully speaking)
// opens his mouth: the beard below the lips drops with the jaw and a dark mouth opens
// under the moustache. The picture is cut to a circle with a soft edge.
uniform float speaking = 0.0;

// Where the portrait picture has the mouth, as shares of the picture.
const vec2 MOUTH = vec2(0.5, 0.695);
const vec2 MOUTH_HALF = vec2(0.075, 0.05);

void main() {
    float open_by = clamp(speaking, 0.0, 1.0);
    vec2 uv = v_uv;
    // The jaw: everything below the lips and near the chin's middle drops a little.
    vec2 from_mouth = (uv - MOUTH) / vec2(0.24, 0.26);
    float jaw = uv.y > MOUTH.y ? clamp(1.0 - dot(from_mouth, from_mouth), 0.0, 1.0) : 0.0;
    uv.y -= jaw * 0.035 * open_by;
    vec4 c = texture(u_texture, uv);

    // The open mouth, an ellipse growing downward from the lip line.
    float height = MOUTH_HALF.y * open_by;
    vec2 m = (v_uv - vec2(MOUTH.x, MOUTH.y + height * 0.5)) / vec2(MOUTH_HALF.x * (0.8 + 0.2 * open_by), max(height * 0.5, 0.0001));
    float inside = open_by > 0.02 ? 1.0 - smoothstep(0.8, 1.0, dot(m, m)) : 0.0;
    vec3 throat = mix(vec3(0.16, 0.05, 0.04), vec3(0.55, 0.2, 0.2), smoothstep(0.1, 0.9, m.y * 0.5 + 0.5));
    c.rgb = mix(c.rgb, throat, inside);

    float r = length(v_uv - vec2(0.5));
    float disc = 1.0 - smoothstep(0.49, 0.5, r);
    frag_color = vec4(c.rgb, c.a * disc) * v_color;
}
