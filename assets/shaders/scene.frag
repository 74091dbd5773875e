#version 450 core
// Lit, shadowed and textured surfaces. The tint alpha carries a material code
// that selects roughness, metal, procedural detail and photo textures.
//
// A software rasteriser runs every branch for every pixel, so the renderer
// draws with variants built for one kind of surface: SCENE_KIND 1 paving and
// asphalt (codes 0, 1, 11), 2 building walls (2), 3 terrain (10, 16),
// 4 vegetation and objects (13, 14, 15, 17), 5 every other code but the glass
// chip (12), which alone discards fragments and so would stop the early depth
// test of the others. SHADOWS 0 leaves out the shadow lookups for frames
// without a shadow map. WET 0 leaves out the wet streets for frames with no
// rain to speak of (0.01 or less), where they change nothing. GROUND_PHOTO 1
// is paving and asphalt with the photo materials loaded: they then cover
// every pixel near enough for the procedural grain, which only shows where
// they do not, so its code is left out. LAMPS 0 leaves out the player's
// headlight and the hangar's ceiling lights, for frames in full daylight
// (the headlight then gives nothing) that see nothing under the hangar roof.
// Without these the program handles every code.
// DEPTH_ONLY writes nothing but the depth, drawn ahead of the lit pass so
// that the lighting runs once per pixel; the chip is not drawn with it.
#ifndef DEPTH_ONLY
#define DEPTH_ONLY 0
#endif
#if DEPTH_ONLY
void main() {
}
#else
#ifndef SCENE_KIND
#define SCENE_KIND 0
#endif
#ifndef SHADOWS
#define SHADOWS 1
#endif
#ifndef WET
#define WET 1
#endif
#ifndef GROUND_PHOTO
#define GROUND_PHOTO 0
#endif
#ifndef LAMPS
#define LAMPS 1
#endif
#define ANY_KIND (SCENE_KIND == 0)
#define GROUND (ANY_KIND || SCENE_KIND == 1)
#define WALLS (ANY_KIND || SCENE_KIND == 2)
#define TERRAIN (ANY_KIND || SCENE_KIND == 3)
#define VEGETATION (ANY_KIND || SCENE_KIND == 4)
#define PLAIN (ANY_KIND || SCENE_KIND == 5)

in vec3 vWorld;
in vec3 vMeshNormal;
in vec3 vColor;
in vec3 vNormal;
flat in vec4 vTint;
#if SHADOWS
in float vViewDepth;
#endif
#if VEGETATION
in vec3 vObjectPos;
#endif
#if ANY_KIND
in vec2 vChip;
#endif

uniform mat4 lightVP[3];
uniform vec3 eye;
uniform vec3 sun;
uniform float rainAmount;
uniform float sceneTime;
uniform vec3 splits;
uniform float shadowTexel;
uniform float farPlane;
uniform int materials;
uniform vec3 materialMean[8];
uniform vec3 carLamp;
uniform vec3 carDir;
uniform vec3 hangar;

layout(binding = 0) uniform sampler2DArrayShadow shadowMap;
layout(binding = 3) uniform sampler2D grain;
layout(binding = 7) uniform sampler2DArray materialColor;
layout(binding = 8) uniform sampler2DArray materialNormal;

#include "atmosphere.glsl"
#include "surface_detail.glsl"

out vec4 fragColor;

const float PI = 3.14159265;

float windowHash(vec2 u) {
    return fract(sin(dot(u, vec2(27.132, 93.83))) * 43758.5453);
}

float luma(vec3 c) {
    return dot(c, vec3(0.2126, 0.7152, 0.0722));
}

// Relative detail, roughness and relief from a photo layer; the surface keeps
// its own colour.
void applyMaterial(int layer, float metres, float contrast, float bump, float s, vec3 w,
                   inout vec3 base, inout float roughness, inout vec3 N) {
    vec3 an = abs(N);
    vec2 uv;
    vec3 tangent;
    vec3 bitangent;
    if (an.y >= max(an.x, an.z)) {
        uv = w.xz;
        tangent = vec3(1.0, 0.0, 0.0);
        bitangent = vec3(0.0, 0.0, 1.0);
    } else if (an.x > an.z) {
        uv = vec2(w.z, w.y);
        tangent = vec3(0.0, 0.0, 1.0);
        bitangent = vec3(0.0, 1.0, 0.0);
    } else {
        uv = vec2(w.x, w.y);
        tangent = vec3(1.0, 0.0, 0.0);
        bitangent = vec3(0.0, 1.0, 0.0);
    }
    uv /= metres;
    vec4 c = texture(materialColor, vec3(uv, float(layer)));
    vec2 t = texture(materialNormal, vec3(uv, float(layer))).rg * 2.0 - 1.0;
    vec3 lin = pow(c.rgb, vec3(2.2));
    vec3 mean = max(materialMean[layer], vec3(0.004));
    float ratio = luma(lin) / luma(mean);
    vec3 detail = mix(vec3(ratio), lin / mean, 0.25);
    detail = clamp(1.0 + (detail - 1.0) * contrast, 0.55, 1.6);
    base *= mix(vec3(1.0), detail, s);
    roughness = mix(roughness, clamp(c.a, 0.35, 1.0), 0.7 * s);
    vec3 nt = vec3(t, sqrt(max(0.0, 1.0 - dot(t, t))));
    N = normalize(mix(N, normalize(tangent * nt.x + bitangent * nt.y + N * nt.z), s * bump));
}

// Mortar lines of a tiled surface, faded out where they would alias.
float grout(vec2 q) {
    vec2 edge = min(fract(q), 1.0 - fract(q));
    vec2 aa = clamp(fwidth(q), 0.001, 0.30);
    vec2 seam = 1.0 - smoothstep(vec2(0.017), 0.024 + aa, edge);
    return max(seam.x, seam.y) * (1.0 - smoothstep(0.07, 0.26, max(aa.x, aa.y)));
}

float cascadeSample(int i, vec3 w, vec3 N, float nl) {
    vec4 clip = lightVP[i] * vec4(w + N * (0.045 + 0.045 * float(i)), 1.0);
    vec3 p = clip.xyz / clip.w * 0.5 + 0.5;
    float reference = p.z - max(0.00009, 0.0004 * (1.0 - nl));
    if (any(lessThan(p, vec3(0.0))) || any(greaterThan(p, vec3(1.0)))) {
        return 1.0;
    }
    float o = 0.7 * shadowTexel;
    float layer = float(i);
    float s = texture(shadowMap, vec4(p.xy + vec2(o, o), layer, reference))
            + texture(shadowMap, vec4(p.xy - vec2(o, o), layer, reference))
            + texture(shadowMap, vec4(p.xy + vec2(-o, o), layer, reference))
            + texture(shadowMap, vec4(p.xy + vec2(o, -o), layer, reference));
    return s * 0.25;
}

// The last 17 % of each cascade fades into the next, so no seam shows. The
// lookups of the two cascades are turns of one loop: a software rasteriser
// runs both sides of a branch for every pixel, but leaves a loop as soon as no
// pixel of the block wants another turn, so away from the fades only one
// cascade is read.
float shadowVisibility(float depth, vec3 w, vec3 N, float nl) {
    if (depth >= splits.z) {
        return 1.0;
    }
    int i = depth < splits.x ? 0 : (depth < splits.y ? 1 : 2);
    float start = i == 0 ? 0.0 : splits[i - 1];
    float b = smoothstep(mix(start, splits[i], 0.83), splits[i], depth);
    int last = b > 0.0 && i < 2 ? i + 1 : i;
    float s = 1.0;
    for (int j = i; j <= last; ++j) {
        float lit = cascadeSample(j, w, N, nl);
        s = j == i ? lit : mix(s, lit, b);
    }
    // The last cascade fades out to unshadowed.
    if (b > 0.0 && i == 2) {
        s = mix(s, 1.0, b);
    }
    return s;
}

void main() {
    int k = int(round(vTint.a));
#if ANY_KIND
    if (k == 12 && abs(vChip.x) > (0.5 - vChip.y) * 0.5) {
        discard;
    }
#endif
    vec3 w = vWorld;
    vec3 m = vMeshNormal;
    float rain = rainAmount;
    vec3 base;
    if (vTint.r >= 0.0) {
        base = vTint.rgb;
    } else if (vColor.r >= 0.0) {
        base = vColor;
    } else {
        // Car paint: the instance carries the paint, the vertex a shade.
        base = vec3(-vTint.r - 1.0, vTint.g, vTint.b) * vColor.g;
    }
    vec3 emission = vec3(0.0);
    float roughness = 0.83;
    float metal = 0.0;
    vec3 N = normalize(vNormal);
    vec3 d = w - eye;
    float dist = length(d);
    vec3 v = -d / max(dist, 0.0001);
    float day = smoothstep(-0.12, 0.26, sun.y);

#if WALLS
    // Building walls: a grid of windows, some lit at night.
    vec2 q = vec2((abs(m.x) > 0.5 ? w.z : w.x) / 2.1, w.y / 2.85);
    vec2 aa = max(fwidth(q), vec2(0.003));
    if (k == 2) {
        if (abs(m.y) < 0.5 && dist < 210.0) {
            vec2 cell = floor(q);
            vec2 f = fract(q);
            vec2 e = smoothstep(vec2(0.16, 0.27) - aa, vec2(0.16, 0.27) + aa, f)
                   * (1.0 - smoothstep(vec2(0.84, 0.87) - aa, vec2(0.84, 0.87) + aa, f));
            float window = e.x * e.y * (w.y > 1.1 ? 1.0 : 0.0) * (1.0 - smoothstep(152.0, 255.0, dist));
            float rnd = windowHash(cell + floor(w.xz / 17.0) * 13.0);
            base = mix(base, vec3(0.027, 0.057, 0.079) * (1.1 + 0.5 * rnd), 0.92 * window);
            roughness = mix(roughness, 0.33, window);
            vec3 windowLight = rnd >= 0.81 ? vec3(0.48, 0.88, 1.25) : vec3(1.37, 0.82, 0.39);
            emission = windowLight * window * (rnd >= 0.5 ? 1.0 : 0.0) * (1.0 - day) * 1.13;
            base *= 0.94 + 0.06 * smoothstep(0.02, 0.08, f.y);
        }
        if (m.y > 0.5) {
            base *= 0.64;
        }
    }
#endif
#if PLAIN
    if (k == 3) {
        roughness = 0.29;
        metal = 0.52;
    } else if (k == 4) {
        roughness = 0.47;
        metal = 0.79;
    } else if (k == 5) {
        roughness = 0.20;
        metal = 0.47;
    } else if (k == 7) {
        roughness = 0.91;
    } else if (k == 6) {
        emission = base * (0.34 + 1.8 * (1.0 - day));
    } else if (k == 12) {
        roughness = 0.16;
        metal = 0.40;
        emission = base * (0.12 + 0.38 * pow(1.0 - abs(dot(N, v)), 3.0));
    }
#endif

    // Photo materials near the camera: the layer is chosen first, so that
    // each pixel samples the material arrays once.
    bool textured = false;
#if GROUND || WALLS || TERRAIN
    int layer = -1;
    vec3 photo = vec3(0.0); // Metres per repeat, contrast, bump
#if GROUND
    if (k == 1 || k == 11) {
        layer = 0;
        photo = vec3(4.5, 0.40, 0.30);
    } else if (k == 0) {
        bool horizontal = abs(N.y) > 0.5;
        layer = horizontal ? 1 : 2;
        photo = horizontal ? vec3(2.2, 0.75, 0.55) : vec3(3.0, 0.5, 0.3);
    }
#endif
#if WALLS
    if (k == 2) {
        layer = 2;
        photo = vec3(4.0, 0.45, 0.25);
    }
#endif
#if TERRAIN
    if (k == 10 || k == 16) {
        layer = 3;
        photo = vec3(2.6, 0.7, 0.4);
    }
#endif
    float strength = 1.0 - smoothstep(70.0, 240.0, dist);
    if (materials == 1 && strength > 0.0 && layer >= 0) {
        applyMaterial(layer, photo.x, photo.y, photo.z, strength, w, base, roughness, N);
        textured = k == 0 || k == 1 || k == 11;
    }
#endif

#if (GROUND || WALLS || VEGETATION || PLAIN) && !GROUND_PHOTO
    // Procedural grain where no photo texture applies.
    vec3 an = abs(N);
    vec2 plane = an.y >= max(an.x, an.z) ? w.xz : (an.x > an.z ? w.zy : w.xy);
#if GROUND || WALLS
    vec2 groutQ = plane / (k == 2 ? vec2(1.05, 0.76) : vec2(1.40, 1.40));
    float joints = grout(groutQ);
#endif
    bool grained = k == 0 || k == 1 || k == 2 || k == 7 || k == 11 || k == 15;
    if (!textured && dist < 112.0 && grained) {
        float fade = 1.0 - smoothstep(50.0, 112.0, dist);
        vec4 g = texture(grain, plane * (k == 7 ? vec2(1.15, 0.49) : vec2(0.71, 0.79)));
#if GROUND
        if (k == 1 || k == 11) {
            float aggregate = 0.48 * (g.r - 0.5) + 0.19 * (g.g - 0.5);
            float tar = sin(0.67 * w.x + 0.32 * w.z + 0.32 * (g.b - 0.5));
            float seam = 0.11 * smoothstep(0.91, 1.0, abs(tar)) * smoothstep(0.37, 0.72, g.b);
            base *= 1.0 + fade * (aggregate - seam - (k == 11 ? 0.28 * g.a : 0.0));
            roughness = clamp(roughness + 0.15 * fade * (g.g - 0.5), 0.44, 0.99);
        }
#endif
#if GROUND || WALLS
        if (k == 0 || k == 2) {
            float stain = g.a * (k == 2 ? 0.17 : 0.22);
            base *= 1.0 + fade * (0.24 * (g.r - 0.5) + 0.15 * (g.b - 0.5) - 0.19 * joints - stain);
        }
#endif
#if VEGETATION
        if (k == 15) {
            base *= 1.0 + fade * (0.21 * (g.r - 0.5) + 0.27 * (g.g - 0.5) + 0.25 * (g.b - 0.5) - 0.11 * g.a);
        }
#endif
#if PLAIN
        if (k == 7) {
            base *= 1.0 + fade * (0.18 * (g.r - 0.5) + 0.09 * (g.b - 0.5));
        }
#endif
    }
#endif

#if TERRAIN
    if (k == 10 || k == 16) {
        terrainMaterial(w, k == 16, 1.0 - smoothstep(26.0, 85.0, dist), rain, base, roughness, N);
    }
#endif
#if VEGETATION
    if (k == 13 || k == 14 || k == 17) {
        float fade = 1.0 - smoothstep(34.0, 104.0, dist);
        if (fade > 0.0) {
            objectMaterial(k, vObjectPos, m, fade, rain, base, roughness, N);
        }
        if (k == 13) {
            // Light shining through the leaves.
            emission = base * (0.08 + 0.22 * max(0.0, -dot(N, sun))) * day;
        }
    }
#endif

#if LAMPS
    vec2 h = w.xz - hangar.xz;
    bool sheltered = w.y < hangar.y - 0.2 && abs(h.x) < 34.0 && abs(h.y) < 31.0;
#else
    const bool sheltered = false;
#endif

    // Wet streets with puddles and rain ripples.
    float wet = 0.0;
#if GROUND && WET
    if (!sheltered && rain > 0.01 && (k == 1 || k == 11) && N.y > 0.55) {
        vec2 pool = w.xz * vec2(0.20, 0.13);
        float mask = sin(pool.x + 0.37 * sin(pool.y)) * sin(pool.y + 0.43 * sin(pool.x));
        wet = rain * (0.42 + 0.58 * smoothstep(-0.46, 0.68, mask));
        roughness = mix(roughness, 0.18, wet);
        base *= 1.0 - 0.49 * wet;
        float ripple = sin(6.7 * w.x + 2.1 * w.z + 13.0 * sceneTime) * sin(5.7 * w.z - 9.0 * sceneTime);
        N = normalize(N + vec3(ripple, 0.0, -ripple) * 0.018 * wet);
    }
#endif

    // Sun: Cook-Torrance with GGX.
    vec3 H = normalize(sun + v);
    float nl = max(dot(N, sun), 0.0);
    float nv = max(dot(N, v), 0.001);
    float nh = max(dot(N, H), 0.0);
    float hv = max(dot(H, v), 0.0);
    float a = roughness * roughness;
    float a2 = a * a;
    float dd = nh * nh * (a2 - 1.0) + 1.0;
    float D = a2 / (PI * dd * dd);
    float gk = (roughness + 1.0) * (roughness + 1.0) / 8.0;
    float G = nv / (nv * (1.0 - gk) + gk) * nl / (nl * (1.0 - gk) + gk);
    vec3 F0 = mix(vec3(0.04), base, metal);
    vec3 F = F0 + (1.0 - F0) * pow(1.0 - hv, 5.0);
    vec3 specular = D * G * F / max(0.001, 4.0 * nv * nl);
    vec3 diffuse = (1.0 - F) * (1.0 - metal) * base / PI;
    float sunOn = smoothstep(-0.035, 0.17, sun.y);
    float shadow = 1.0;
#if SHADOWS
    if (sunOn > 0.01 && nl > 0.001) {
        shadow = shadowVisibility(vViewDepth, w, N, nl);
    }
#endif
    vec3 sunColor = mix(vec3(3.2, 1.22, 0.54), vec3(3.0, 2.78, 2.48), smoothstep(0.0, 0.62, sun.y))
                  * sunOn * (1.0 - 0.43 * rain);
    vec3 ambient = mix(vec3(0.105, 0.15, 0.255), vec3(0.56, 0.65, 0.76), day) * (0.49 + 0.51 * max(N.y, 0.0));
    vec3 c = (diffuse + specular) * sunColor * nl * shadow + base * ambient * (1.0 - 0.54 * metal) + emission;

#if LAMPS
    // Hangar ceiling lights.
    if (sheltered) {
        vec2 index = clamp(round((h - vec2(-23.0, -24.0)) / vec2(13.0, 18.0)), vec2(0.0), vec2(4.0, 2.0));
        vec2 fixture = vec2(-23.0, -24.0) + index * vec2(13.0, 18.0);
        vec3 to = vec3(fixture.x - h.x, hangar.y - 1.1 - w.y, fixture.y - h.y);
        float r2 = dot(to, to);
        float face = max(dot(N, to) / sqrt(max(r2, 0.1)), 0.0);
        c += base * vec3(1.0, 0.89, 0.70) * (0.11 + 35.0 * face / (42.0 + r2));
    }

    // Headlight of the player's vehicle.
    if (day < 0.92 && dist < 85.0) {
        vec3 L = carLamp - w;
        float l2 = dot(L, L);
        if (l2 < 3600.0) {
            vec3 l = L / sqrt(max(l2, 0.001));
            float beam = smoothstep(0.83, 0.965, dot(-l, carDir));
            float intensity = beam * (1.0 - smoothstep(0.30, 0.92, day)) * 42.0 / (3.0 + l2);
            c += vec3(1.0, 0.79, 0.54) * base * max(dot(N, l), 0.0) * intensity;
            c += vec3(1.0, 0.84, 0.67) * pow(max(dot(reflect(-v, N), l), 0.0), 34.0) * wet * intensity * 0.65;
        }
    }
#endif

#if PLAIN
    if (k == 3 || k == 5 || k == 12) {
        c += skyBase(reflect(-v, N), sun) * (0.48 * F0 + 0.19 * pow(1.0 - nv, 4.0));
    }
#endif
#if GROUND && WET
    if (wet > 0.0) {
        vec3 r = reflect(-v, N);
        c += skyBase(r, sun) * wet * (0.05 + 0.57 * pow(1.0 - nv, 3.0)) * 0.65
           + vec3(1.08, 0.66, 0.36) * pow(max(dot(r, sun), 0.0), 28.0) * wet * sunOn * 0.35 * shadow;
    }
#endif

    // Fog into the sky colour, complete before the far plane cuts things off.
    float reach = 750.0 / max(farPlane, 300.0);
    float fog = 1.0 - exp(-dist * (mix(0.00245, 0.00091, day) * reach + 0.002 * rain)
                               * (1.0 + 0.00032 * dist * reach));
    fog = mix(fog, 1.0, 0.94 * smoothstep(0.71 * farPlane, 0.99 * farPlane, dist));
    c = mix(c, skyBase(normalize(d), sun), fog);
    fragColor = vec4(c, 1.0);
}
#endif
