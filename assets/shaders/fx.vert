#version 450 core
// Coloured lines and particle triangles in world space.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;

uniform mat4 vp;

out vec4 vColor;

void main() {
    gl_Position = vp * vec4(aPos, 1.0);
    vColor = aColor;
}
