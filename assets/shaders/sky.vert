#version 450 core
// One full-screen triangle at depth 1: with the less-or-equal test it fills
// exactly the pixels where nothing was drawn.
out vec2 ndc;

void main() {
    vec2 uv = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);
    ndc = uv * 2.0 - 1.0;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
