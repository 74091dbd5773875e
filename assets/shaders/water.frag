#version 450 core
// Sandy bed with seagrass and caustics; a surface that refracts and absorbs
// the scene behind it by depth, reflects sky and nearby objects, and foams at
// the shore, on steep crests and behind speedboats. WATER_LAYER 0 or 1 builds
// a program for one layer alone, so that the bed does not pay for the
// surface's lookups, nor the surface for the bed's. WATER_FAR 1 is a layer's
// program for strips wholly past the distance where its near detail has
// faded out (112 m for the bed, 260 m for the surface), WATER_FAR 2 the
// bed's past where its photo material has too (220 m): those fades are then
// zero, and with them goes the code they multiply. WAKES 0 is the surface
// for frames with no boat wake to draw, REFLECT 0 for presets without
// reflection steps: a software rasteriser runs a loop's first turn for every
// pixel, even when no pixel takes it.
in vec3 worldPos;
in vec3 waveNormal;
in float bottom;
in float crest;

uniform vec3 eye;
uniform vec3 sun;
uniform mat4 vp;
uniform float sceneTime;
uniform float level;
uniform int postMode;
uniform int basin;
uniform vec2 viewport;
uniform float farPlane;
uniform int reflectSteps;
uniform vec4 wakes[8];
uniform int wakeCount;
uniform float rainAmount;
uniform int materials;
uniform vec3 materialMean[8];

layout(binding = 4) uniform sampler2DArray surfaceMap;
layout(binding = 5) uniform sampler2D sceneColor;
layout(binding = 6) uniform sampler2D sceneDepth;
layout(binding = 7) uniform sampler2DArray materialColor;
layout(binding = 8) uniform sampler2DArray materialNormal;

#ifndef WATER_FAR
#define WATER_FAR 0
#endif
#ifndef WAKES
#define WAKES 1
#endif
#ifndef REFLECT
#define REFLECT 1
#endif

#include "atmosphere.glsl"

out vec4 fragColor;

float linearDepth(float d) {
    return 0.16 * farPlane / (farPlane - d * (farPlane - 0.16));
}

// Bow wave, churned trail and the two arms of the Kelvin wedge.
float wakeFoam(vec2 p) {
    float foam = 0.0;
    float T = sceneTime;
    for (int i = 0; i < wakeCount && i < 8; ++i) {
        vec4 wk = wakes[i];
        vec2 f = vec2(sin(wk.w), -cos(wk.w));
        vec2 r = vec2(-f.y, f.x);
        vec2 d = p - wk.xy;
        float behind = -dot(d, f);
        float side = dot(d, r);
        float strength = smoothstep(2.0, 9.0, wk.z);
        float len = 12.0 + 3.2 * wk.z;
        if (behind < -3.0 || behind > len) {
            continue;
        }
        float fade = (1.0 - smoothstep(0.35 * len, len, behind)) * strength;
        float hullTerm = side / (1.1 + 0.07 * max(behind, 0.0));
        float hull = exp(-hullTerm * hullTerm) * smoothstep(-3.0, 1.0, behind);
        float armTerm = (abs(side) - 0.354 * max(behind, 0.0)) / (0.45 + 0.035 * behind);
        float arm = exp(-armTerm * armTerm) * smoothstep(0.0, 3.0, behind);
        float churn = 0.55 + 0.45 * noise(vec2(1.3 * behind - 2.0 * T, 2.1 * side));
        foam = max(foam, (0.9 * hull + 0.75 * arm) * fade * churn);
    }
    return clamp(foam, 0.0, 1.0);
}

vec3 bedColor(float D, float sunOn) {
    vec3 normal = normalize(cross(dFdx(worldPos), dFdy(worldPos)));
    if (normal.y < 0.0) {
        normal = -normal;
    }
    float wet = 1.0 - smoothstep(level, level + 0.62, bottom);
#if WATER_FAR >= 1
    const float fade = 0.0;
#else
    float fade = 1.0 - smoothstep(32.0, 112.0, D);
#endif
    vec4 t = texture(surfaceMap, vec3(worldPos.xz * 0.76, 4.0));
    float detail = 1.0 + fade * (0.83 * (t.r - 0.5) + 0.22 * (t.a - 0.5));
    normal = normalize(normal - vec3(t.g - 0.5, 0.0, t.b - 0.5) * 0.56 * fade);
    vec3 sand = mix(vec3(0.62, 0.55, 0.40), vec3(0.30, 0.27, 0.20), wet);
    if (materials == 1) {
        vec2 muv = worldPos.xz / 2.4;
        vec3 lin = pow(texture(materialColor, vec3(muv, 4.0)).rgb, vec3(2.2));
#if WATER_FAR >= 2
        const float s = 0.0;
#else
        float s = 1.0 - smoothstep(60.0, 220.0, D);
#endif
        sand *= mix(vec3(1.0), clamp(lin / max(materialMean[4], vec3(0.01)), 0.3, 2.0), s);
        vec2 t2 = texture(materialNormal, vec3(muv, 4.0)).rg * 2.0 - 1.0;
        normal = normalize(normal + vec3(t2.x, 0.0, t2.y) * 0.6 * s);
    }
    bool harbour = basin == 1;
    vec3 seagrass = vec3(0.16, 0.24, 0.125) * (harbour ? 1.09 : 0.88);
    vec3 result = mix(sand, seagrass, smoothstep(-0.34, 0.02, bottom) * (harbour ? 0.92 : 0.15));
    float T = sceneTime;
    float x = worldPos.x;
    float z = worldPos.z;
    float c = pow(abs(sin(1.7 * x + 1.3 * T + sin(1.3 * z)) * sin(1.9 * z - 1.1 * T + sin(1.1 * x))), 3.0);
    result *= 1.0 + 0.55 * c * (1.0 - smoothstep(-3.0, -0.2, -(level - bottom)))
                  * smoothstep(level - 6.0, level - 0.1, bottom) * sunOn * fade;
    return result * detail * (0.33 + 0.67 * max(0.0, dot(normal, sun)) * sunOn);
}

vec3 surfaceColor(float D, vec3 view, float sunOn) {
    bool inland = basin == 2;
    bool sea = basin == 0;
    float T = sceneTime;
    vec2 uv = gl_FragCoord.xy / viewport;
    float waterZ = linearDepth(gl_FragCoord.z);
#if WATER_FAR >= 1
    const float fade = 0.0;
#else
    float fade = 1.0 - smoothstep(55.0, 260.0, D);
#endif

    vec2 q = worldPos.xz;
    float a = sin(dot(q, vec2(2.26, 1.81)) - 4.2 * T);
    float b = cos(dot(q, vec2(-1.64, 2.55)) + 3.3 * T);
    float c = sin(3.1 * dot(q, vec2(0.71, -0.93)) - 5.7 * T);
    float scale = inland ? 0.012 : 0.031;
    vec3 normal = normalize(waveNormal + vec3(a + 0.4 * c, 0.0, b - 0.3 * c) * fade * (scale + 0.021 * rainAmount));

    // Refraction, unbent where the bent sample falls on something in front.
    vec2 bend = normal.xz * (inland ? 0.012 : 0.035) * fade;
    vec2 ruv = clamp(uv + bend, 0.001, 0.999);
    float sceneZ = linearDepth(texture(sceneDepth, ruv).r);
    if (sceneZ < waterZ) {
        ruv = uv;
        sceneZ = linearDepth(texture(sceneDepth, uv).r);
    }
    float thickness = min(max(0.0, sceneZ - waterZ) * D / max(waterZ, 0.01), 80.0);
    vec3 behind = texture(sceneColor, ruv).rgb;

    vec3 absorb = sea ? vec3(0.42, 0.075, 0.050) : (inland ? vec3(1.6, 2.0, 3.2) : vec3(0.55, 0.20, 0.17));
    vec3 scatter = sea ? vec3(0.010, 0.165, 0.205) : (inland ? vec3(0.040, 0.042, 0.016) : vec3(0.025, 0.115, 0.105));
    vec3 transmit = exp(-absorb * thickness);
    vec3 body = behind * transmit + scatter * (1.0 - transmit) * (0.30 + 0.70 * sunOn);

    vec3 r = reflect(-view, normal);
    r.y = abs(r.y);
    vec3 reflection = skyBase(r, sun) * (inland ? 0.55 : 1.0);
#if REFLECT
    float travel = 2.5;
    for (int i = 0; i < reflectSteps; ++i) {
        vec3 p = worldPos + r * travel;
        vec4 clip = vp * vec4(p, 1.0);
        if (clip.w <= 0.0) {
            break;
        }
        vec3 ndc = clip.xyz / clip.w;
        vec2 suv = ndc.xy * 0.5 + 0.5;
        if (any(lessThan(suv, vec2(0.0))) || any(greaterThan(suv, vec2(1.0)))) {
            break;
        }
        float pz = linearDepth(ndc.z * 0.5 + 0.5);
        float sz = linearDepth(texture(sceneDepth, suv).r);
        if (sz < pz - 0.05 && pz - sz < 0.6 * travel + 2.0) {
            vec2 edge = min(suv, 1.0 - suv);
            reflection = mix(reflection, texture(sceneColor, suv).rgb, 0.92 * smoothstep(0.0, 0.12, min(edge.x, edge.y)));
            break;
        }
        travel *= 1.55;
    }
#endif

    float fresnel = (0.020 + 0.98 * pow(1.0 - clamp(dot(normal, view), 0.0, 1.0), 5.0)) * (inland ? 0.85 : 1.0);
    float glitter = pow(max(0.0, dot(reflect(-view, normal), sun)), inland ? 220.0 : 120.0) * sunOn;
    vec3 result = mix(body, reflection, fresnel) + vec3(1.0, 0.86, 0.62) * glitter * (inland ? 1.0 : 2.2);

    float na = noise(1.7 * q + vec2(0.35 * T, 0.0));
    float nb = noise(0.43 * q - vec2(0.0, 0.22 * T));
    float bedDepth = max(0.0, worldPos.y - bottom);
    float shoreLine = (1.0 - smoothstep(0.03, sea ? 0.9 : 0.3, bedDepth))
                    * (1.0 - smoothstep(0.0, 0.6, 1.0 - min(thickness, 1.0)));
    float surf = 0.5 + 0.5 * sin(9.0 * bedDepth - 1.9 * T + 5.0 * nb);
    float shore = shoreLine * smoothstep(0.35, 0.85, 0.6 * surf + 0.6 * na);
    float crestFoam = sea ? smoothstep(0.34, 0.58, crest) * smoothstep(0.45, 0.8, 0.7 * na + 0.5 * nb) * fade : 0.0;
#if WAKES
    float wake = wakeCount > 0 ? wakeFoam(q) : 0.0;
#else
    const float wake = 0.0;
#endif
    float foam = max(max(shore * (inland ? 0.0 : 0.7), 0.45 * crestFoam), wake * (0.6 + 0.4 * na));
    vec3 foamColor = inland ? vec3(0.44, 0.42, 0.33) : vec3(0.86, 0.92, 0.93);
    return mix(result, foamColor * (0.30 + 0.70 * sunOn), clamp(foam, 0.0, 1.0));
}

void main() {
    vec3 ray = worldPos - eye;
    float D = length(ray);
    vec3 view = -ray / max(0.001, D);
    float sunOn = smoothstep(-0.10, 0.25, sun.y);
#if !defined(WATER_LAYER)
    vec3 result = postMode == 0 ? bedColor(D, sunOn) : surfaceColor(D, view, sunOn);
#elif WATER_LAYER == 0
    vec3 result = bedColor(D, sunOn);
#else
    vec3 result = surfaceColor(D, view, sunOn);
#endif
    float haze = 1.0 - exp(-D * (0.00155 * 750.0 / farPlane + 0.0017 * rainAmount));
    fragColor = vec4(mix(result, skyBase(-view, sun), haze), 1.0);
}
