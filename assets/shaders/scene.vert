#version 450 core
// Lit instances and terrain chunks of the main pass. SCENE_KIND and SHADOWS
// select a variant (see scene.frag); without them every kind is handled.
// DEPTH_ONLY keeps only the position, which is invariant so that the depth
// drawn ahead of the lit pass matches the lit pass's own to the bit.
#ifndef SCENE_KIND
#define SCENE_KIND 0
#endif
#ifndef SHADOWS
#define SHADOWS 1
#endif
#ifndef DEPTH_ONLY
#define DEPTH_ONLY 0
#endif
#define ANY_KIND (SCENE_KIND == 0)
#define VEGETATION (ANY_KIND || SCENE_KIND == 4)
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aTint;
layout(location = 7) in vec3 aColor;

uniform mat4 vp;
uniform mat4 view;
uniform float sceneTime;
uniform float rainAmount;

#include "vegetation.glsl"

invariant gl_Position;
#if !DEPTH_ONLY
out vec3 vWorld;
out vec3 vMeshNormal;
out vec3 vColor;
out vec3 vNormal;
flat out vec4 vTint;
#if SHADOWS
out float vViewDepth;
#endif
#if VEGETATION
out vec3 vObjectPos;
#endif
#if ANY_KIND
out vec2 vChip;
#endif
#endif

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 p = model * vec4(aPos, 1.0);
#if VEGETATION
    p.xyz = plantWind(p.xyz, aModel3.xyz, aPos.y, aTint.a, sceneTime, rainAmount);
#endif
    gl_Position = vp * p;
#if !DEPTH_ONLY
    vWorld = p.xyz;
    vMeshNormal = aNormal;
    vec3 axisLength = vec3(length(aModel0.xyz), length(aModel1.xyz), length(aModel2.xyz));
#if SHADOWS
    vViewDepth = -(view * p).z;
#endif
#if VEGETATION
    vObjectPos = aPos * axisLength;
#endif
#if ANY_KIND
    vChip = aPos.xy;
#endif
    vColor = aColor;
    vTint = aTint;
    mat3 basis = mat3(model);
    vec3 n = aNormal;
    // Bevel normals are not axis-aligned: undo the non-uniform scale so that
    // they stay perpendicular to the stretched surface.
    if (abs(n.x) + abs(n.y) + abs(n.z) > 1.0001) {
        n /= max(axisLength * axisLength, vec3(1e-10));
    }
    vNormal = normalize(basis * n);
#endif
}
