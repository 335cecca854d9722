// The Vine Snare patch on the road: the vine picture kept inside a ragged oval, so the
// patch melts into whatever ground it lies on instead of showing a square edge. The
// tangle's thin gaps are cut clean and the leaves darken slightly toward the rim.
float hash(vec2 p) {
    p = fract(p * vec2(127.1, 311.7));
    p += dot(p, p + 34.5);
    return fract(p.x * p.y);
}

void main() {
    vec4 c = texture(u_texture, v_uv) * v_color;
    vec2 d = v_uv * 2.0 - 1.0;
    float angle = atan(d.y, d.x);
    // A ragged rim: the oval's reach wobbles with the angle.
    float reach = 0.92 + 0.06 * sin(angle * 7.0) + 0.03 * sin(angle * 13.0 + 1.7);
    float r = length(d) / reach;
    float keep = 1.0 - smoothstep(0.82, 1.0, r);
    float speck = step(0.06, hash(floor(v_uv * 96.0)));
    float alpha = c.a * keep * mix(1.0, speck, smoothstep(0.7, 1.0, r));
    vec3 rgb = c.rgb * mix(1.0, 0.72, smoothstep(0.5, 1.0, r));
    frag_color = vec4(rgb, alpha);
}
