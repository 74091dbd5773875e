#version 450 core
// HUD and menu triangles in pixels from the top-left corner.
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec4 aColor;

uniform vec2 viewport;

out vec4 vColor;

void main() {
    gl_Position = vec4(aPos.x / viewport.x * 2.0 - 1.0, 1.0 - aPos.y / viewport.y * 2.0, 0.0, 1.0);
    vColor = aColor;
}
