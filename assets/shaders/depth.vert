#version 450 core
// Shadow-map depth of instances and terrain, one cascade per pass. WIND 0
// builds the variant for casters without leaves: a software rasteriser would
// otherwise run the wind's sines for every vertex of every caster.
#ifndef WIND
#define WIND 1
#endif
layout(location = 0) in vec3 aPos;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aTint;

uniform mat4 light;
uniform float sceneTime;
uniform float rainAmount;

#include "vegetation.glsl"

void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 p = model * vec4(aPos, 1.0);
#if WIND
    p.xyz = plantWind(p.xyz, aModel3.xyz, aPos.y, aTint.a, sceneTime, rainAmount);
#endif
    gl_Position = light * p;
}
