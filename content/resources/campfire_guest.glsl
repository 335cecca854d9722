// A companion seated by the campfire. The side of the figure facing the fire takes a warm
// rim of light that flickers with the flames; the far side sinks into the night. warmth
// is how much firelight reaches the seat (0 for a resting companion), and highlight lifts
// the whole figure while the player points at it.
uniform bool fire_on_right = true;
uniform float warmth = 0.5;
uniform float flicker = 1.0;
uniform float highlight = 0.0;

void main() {
    vec4 c = texture(u_texture, v_uv);
    float toward = fire_on_right ? v_uv.x : 1.0 - v_uv.x;
    float lower = smoothstep(0.15, 0.85, v_uv.y);
    float light = clamp(warmth, 0.0, 1.0) * flicker * (0.35 + 0.65 * toward) * (0.55 + 0.45 * lower);
    vec3 night = c.rgb * vec3(0.52, 0.58, 0.72);
    vec3 fire = c.rgb * vec3(1.32, 0.98, 0.7);
    vec3 rgb = mix(night, fire, clamp(light * 1.35, 0.0, 1.0));
    rgb += vec3(0.16, 0.12, 0.06) * clamp(highlight, 0.0, 1.0);
    frag_color = vec4(rgb, c.a) * v_color;
}
