#version 450 core
// Water bed (postMode 0) and the surface displaced by the four Gerstner waves
// of its water kind (postMode 1), the same waves the simulation floats on.
// WATER_LAYER 0 or 1 builds a program for one layer alone.
layout(location = 0) in vec3 aPos;

uniform mat4 vp;
uniform float sceneTime;
uniform float level;
uniform vec4 waveSet[4];
uniform int postMode;

out vec3 worldPos;
out vec3 waveNormal;
out float bottom;
out float crest;

// Moves a surface point by the kind's four waves, adding their heights to
// crest and their slopes to the unnormalised normal n.
void displace(inout vec3 p, inout vec3 n) {
    vec2 shift = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        float A = waveSet[i].x;
        vec2 kv = waveSet[i].yz;
        float k = length(kv);
        // Steepness 0.70 shared by the four waves.
        float q = min(1.0, 0.70 / (k * max(A, 0.0001) * 4.0));
        float phase = dot(aPos.xz, kv) - sceneTime * waveSet[i].w;
        crest += A * sin(phase);
        shift += q * A * (kv / max(k, 1e-6)) * cos(phase);
        n.xz -= A * kv * cos(phase);
        n.y -= q * A * k * sin(phase);
    }
    p.xz += shift;
    p.y = level + crest;
}

void main() {
    vec3 p = aPos;
    bottom = aPos.y;
    crest = 0.0;
    vec3 n = vec3(0.0, 1.0, 0.0);
#if !defined(WATER_LAYER)
    if (postMode == 1) {
        displace(p, n);
    }
#elif WATER_LAYER == 1
    displace(p, n);
#endif
    worldPos = p;
    waveNormal = normalize(vec3(n.x, max(0.2, n.y), n.z));
    gl_Position = vp * vec4(p, 1.0);
}
