// Test material that does not compile: drawing falls back to the plain texture.
uniform float amount = 0.5;
void main() { frag_color = this_is_not_glsl(amount); }
