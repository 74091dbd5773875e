// Terrain and object detail from the procedural surface array: red is albedo
// detail, green and blue the slope of a height field, alpha an accent mask.
// Layers: 0 grass, 1 stone, 2 bark, 3 leaf, 4 sand.
layout(binding = 4) uniform sampler2DArray surfaceMap;

// Tilts n by a tangent-space slope along the axes u and v.
vec3 relief(vec3 n, vec3 u, vec3 v, vec2 slope, float amount) {
    vec3 g = u * slope.x + v * slope.y;
    return normalize(n - (g - n * dot(g, n)) * amount);
}

vec4 surfaceTexel(vec2 uv, int layer) {
    return texture(surfaceMap, vec3(uv, float(layer)));
}

// Grass with relief; wild terrain adds rock on slopes and heights and sand at
// the shore.
void terrainMaterial(vec3 p, bool wild, float fade, float rain,
                     inout vec3 base, inout float roughness, inout vec3 N) {
    vec4 broad = surfaceTexel(p.xz * 0.077, 0);
    float rock = wild ? smoothstep(0.06, 0.39, 1.0 - N.y + 0.21 * (broad.a - 0.5)
                                   + 0.31 * smoothstep(100.0, 138.0, p.y)) : 0.0;
    float shore = wild ? (1.0 - smoothstep(0.8, 8.5, p.y))
                         * smoothstep(0.035, 0.105, base.r - base.g) : 0.0;
    vec4 detail = vec4(0.5);
    if (fade > 0.0) {
        detail = surfaceTexel(p.xz * 0.63, 0);
        if (rock > 0.015) {
            detail = mix(detail, surfaceTexel((p.xz + vec2(0.51, -0.37) * p.y) * 0.42, 1), rock);
        }
        if (shore > 0.015) {
            detail = mix(detail, surfaceTexel(p.xz * 0.74, 4), shore);
        }
    }
    vec3 tone = mix(vec3(0.75, 0.82, 0.62), vec3(1.18, 1.14, 0.94), broad.a);
    vec3 gravel = vec3(0.23, 0.214, 0.181) * (0.69 + 0.46 * broad.r);
    base = mix(base * tone, gravel, 0.83 * rock);
    base *= 1.0 + fade * (1.02 * (detail.r - 0.5) + 0.29 * (detail.a - 0.5));
    roughness = mix(0.96, 0.84, rock);
    base *= 1.0 - 0.19 * rain;
    roughness -= 0.12 * rain;
    N = relief(N, vec3(1.0, 0.0, 0.0), vec3(0.0, 0.0, 1.0), detail.gb - 0.5, 0.6 * fade);
}

// Stone (17), bark (14) and leaves (13) in object-size coordinates, so the
// detail keeps its scale however the instance is stretched.
void objectMaterial(int k, vec3 p, vec3 m, float fade, float rain,
                    inout vec3 base, inout float roughness, inout vec3 N) {
    vec3 am = abs(m);
    vec2 uv = (am.y >= am.x && am.y >= am.z) ? p.xz : (am.x > am.z ? p.zy : p.xy);
    int layer = k == 17 ? 1 : (k == 14 ? 2 : 3);
    vec2 scale = k == 17 ? vec2(0.53, 0.56) : (k == 14 ? vec2(0.93, 0.38) : vec2(0.60, 0.64));
    vec4 t = surfaceTexel(uv * scale, layer);
    if (k == 17) {
        base *= 1.0 + fade * (1.17 * (t.r - 0.5) - 0.22 * t.a);
        base += vec3(0.036, 0.032, 0.023) * fade * smoothstep(0.57, 0.74, t.r);
        roughness = mix(0.87, 0.62, rain);
        base *= 1.0 - 0.23 * rain;
    } else if (k == 14) {
        base *= 1.0 + fade * (1.10 * (t.r - 0.5) - 0.34 * t.a);
        roughness = 0.92 - 0.15 * rain;
        base *= 1.0 - 0.17 * rain;
    } else {
        base *= 1.0 + fade * (0.66 * (t.r - 0.5) + 0.27 * (t.a - 0.5));
        roughness = 0.90 - 0.24 * rain;
    }
    vec3 tangent = abs(N.y) > 0.95 ? vec3(1.0, 0.0, 0.0) : normalize(cross(vec3(0.0, 1.0, 0.0), N));
    N = relief(N, tangent, cross(N, tangent), t.gb - 0.5, fade * (k == 17 ? 0.68 : 0.36));
}
