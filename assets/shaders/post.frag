#version 450 core
// Bloom prepass with ambient occlusion (postMode 0), horizontal blur (1) and
// the composite with the vertical blur, grade and tonemapper (2). A software
// rasteriser blurs vertically at the bloom's half size instead (3) and then
// composites the blurred bloom (4). POST_MODE builds a program for one step
// alone, and POST_OCCLUSION 0 or 1 a prepass without or with the ambient
// occlusion, so that no step pays for the code of the others.
in vec2 uv;

uniform int postMode;
uniform vec2 viewport;
uniform float farPlane;
uniform float aoStrength;
uniform float impactFlash;
uniform float slowMotion;

layout(binding = 0) uniform sampler2D image;
layout(binding = 1) uniform sampler2D sceneDepth;
layout(binding = 2) uniform sampler2D bloom;

#include "atmosphere.glsl"

out vec4 fragColor;

float linearDepth(vec2 at) {
    float d = texture(sceneDepth, at).r;
    return 0.16 * farPlane / (farPlane - d * (farPlane - 0.16));
}

vec3 bright(vec3 c) {
    float l = max(c.r, max(c.g, c.b));
    float knee = clamp((l - 0.78) / 0.65, 0.0, 1.0);
    return c * knee * knee;
}

// Screen-space ambient occlusion at the half-size pixel. Each direction is
// tested as a symmetric pair, which rejects the depth slope of slanted walls
// and streets.
float ambientOcclusion() {
    float z = linearDepth(uv);
    if (z >= 95.0) {
        return 0.0;
    }
    vec2 pixel = 0.5 / viewport;
    vec2 radius = pixel * clamp(37.0 / max(z, 1.0), 2.0, 18.0);
    const vec2 dirs[6] = vec2[6](vec2(1.0, 0.0), vec2(0.0, 1.0), vec2(0.707, 0.707), vec2(-0.707, 0.707),
                                 vec2(0.93, -0.39), vec2(0.38, 0.92));
    float sum = 0.0;
    for (int i = 0; i < 6; ++i) {
        vec2 offset = dirs[i] * radius * (i >= 4 ? 0.47 : 1.0);
        float da = z - linearDepth(uv + offset);
        float db = z - linearDepth(uv - offset);
        float edge = max(da, db) - 0.72 * max(-min(da, db), 0.0);
        float delta = min(abs(da), abs(db));
        sum += smoothstep(0.10, 0.69, edge) * (1.0 - smoothstep(0.50, 2.9, delta))
             * (1.0 - smoothstep(2.6, 7.2, max(da, db)));
    }
    return sum * 0.113 * (1.0 - smoothstep(55.0, 95.0, z));
}

void brightPass() {
    vec2 px = 1.0 / viewport;
    vec3 c = 0.40 * texture(image, uv).rgb
           + 0.30 * (texture(image, uv + vec2(px.x, 0.0)).rgb + texture(image, uv - vec2(px.x, 0.0)).rgb);
#if !defined(POST_OCCLUSION)
    float ao = aoStrength > 0.0 ? ambientOcclusion() * aoStrength : 0.0;
#elif POST_OCCLUSION
    float ao = ambientOcclusion() * aoStrength;
#else
    float ao = 0.0;
#endif
    fragColor = vec4(bright(c), ao);
}

void blurPass() {
    vec2 o = vec2(1.55 / viewport.x, 0.0);
    vec3 rgb = 0.32 * texture(image, uv).rgb
             + 0.24 * (texture(image, uv + o).rgb + texture(image, uv - o).rgb)
             + 0.10 * (texture(image, uv + 2.0 * o).rgb + texture(image, uv - 2.0 * o).rgb);
    fragColor = vec4(rgb, texture(image, uv).a);
}

// The composite's vertical blur done ahead at the bloom's half size, for a
// software rasteriser, where every pixel of the composite costs its taps. The
// viewport's height here is half the composite's, so the taps lie 3 of its
// pixels apart. The occlusion in alpha passes through.
void verticalBlurPass() {
    vec2 o = vec2(0.0, 1.5 / viewport.y);
    vec4 f = texture(image, uv);
    vec3 rgb = 0.40 * f.rgb + 0.23 * (texture(image, uv + o).rgb + texture(image, uv - o).rgb)
             + 0.07 * (texture(image, uv + 2.0 * o).rgb + texture(image, uv - 2.0 * o).rgb);
    fragColor = vec4(rgb, f.a);
}

// The bloom arrives blurred horizontally; the composite adds the vertical
// blur on top, with taps 3 of its own pixels apart, unless a step before did.
void compositePass(bool bloomBlurred) {
    vec3 c = texture(image, uv).rgb;
    vec4 f = texture(bloom, uv);
    vec3 glow = f.rgb;
    if (!bloomBlurred) {
        vec2 o = vec2(0.0, 3.0 / viewport.y);
        glow = 0.40 * f.rgb + 0.23 * (texture(bloom, uv + o).rgb + texture(bloom, uv - o).rgb)
             + 0.07 * (texture(bloom, uv + 2.0 * o).rgb + texture(bloom, uv - 2.0 * o).rgb);
    }
    c *= 1.0 - 0.47 * f.a;
    c += 0.14 * glow;
    vec2 vig = (uv - 0.5) * vec2(1.18, 1.0);
    float edge = smoothstep(0.28, 0.72, length(vig));
    c *= 1.0 - edge * (0.12 + 0.20 * slowMotion + 0.34 * impactFlash);
    // A red rim after impacts.
    c = mix(c, c * vec3(1.13, 0.71, 0.57) + vec3(0.12, 0.02, 0.008), 0.60 * edge * impactFlash);
    // Desaturated, cool slow motion.
    float l = dot(c, vec3(0.21, 0.72, 0.07));
    c = mix(c, mix(c, vec3(l), 0.32) * vec3(0.91, 0.97, 1.08), 0.60 * slowMotion);
    fragColor = vec4(displayColor(grade(c)), 1.0);
}

void main() {
#if !defined(POST_MODE)
    if (postMode == 0) {
        brightPass();
    } else if (postMode == 1) {
        blurPass();
    } else if (postMode == 3) {
        verticalBlurPass();
    } else {
        compositePass(postMode == 4);
    }
#elif POST_MODE == 0
    brightPass();
#elif POST_MODE == 1
    blurPass();
#elif POST_MODE == 3
    verticalBlurPass();
#elif POST_MODE == 4
    compositePass(true);
#else
    compositePass(false);
#endif
}
