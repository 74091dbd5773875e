#version 450 core
// Sky dome with sun, moon, stars, clouds and cirrus.
in vec2 ndc;

uniform mat4 invVP;
uniform vec3 eye;
uniform vec3 sun;
uniform float rainAmount;

#include "atmosphere.glsl"

out vec4 fragColor;

void main() {
    vec4 p = invVP * vec4(ndc, 1.0, 1.0);
    vec3 d = normalize(p.xyz / p.w - eye);
    vec3 c = skyBase(d, sun);
    float rain = rainAmount;
    if (d.y > 0.0) {
        c += vec3(8.0, 4.7, 2.8) * smoothstep(0.99960, 0.99984, dot(d, sun)) * smoothstep(-0.025, 0.07, sun.y);

        vec3 moon = normalize(vec3(-sun.x, max(0.15, -sun.y), -sun.z));
        float night = 1.0 - smoothstep(-0.20, 0.03, sun.y);
        c += vec3(0.52, 0.66, 0.82) * night * smoothstep(0.99976, 0.99987, dot(d, moon));

        vec2 grid = d.xz / (0.35 + d.y) * 430.0;
        vec2 cellOffset = abs(fract(grid) - 0.5);
        float star = step(0.997, hash(floor(grid))) * (1.0 - smoothstep(0.05, 0.29, length(cellOffset)));
        c += vec3(0.59, 0.68, 0.84) * star * night * smoothstep(0.07, 0.35, d.y);

        // Clouds drift with the rain and thicken under it.
        vec2 q = d.xz / (0.18 + d.y) * 4.0 + vec2(3.0 * rain, 0.0);
        float f = 0.55 * noise(q) + 0.27 * noise(2.1 * q + 3.7) + 0.13 * noise(4.6 * q) + 0.05 * noise(9.7 * q);
        float cover = mix(0.62, 0.40, rain);
        float a = smoothstep(cover, cover + 0.16, f) * smoothstep(0.0, 0.16, d.y)
                * (1.0 - 0.6 * smoothstep(0.55, 0.95, d.y));
        float lit = clamp(0.5 + 0.5 * dot(normalize(vec3(d.x, 0.0, d.z)), normalize(vec3(sun.x, 0.0, sun.z))), 0.0, 1.0);
        float cday = smoothstep(-0.16, 0.15, sun.y);
        vec3 top = mix(vec3(0.10, 0.08, 0.10), vec3(1.05, 1.0, 0.95), cday)
                 + vec3(0.35, 0.12, 0.05) * exp(-4.0 * abs(sun.y)) * cday;
        vec3 cloudBase = mix(vec3(0.04, 0.04, 0.06), vec3(0.55, 0.60, 0.68), cday);
        vec3 cloud = mix(cloudBase, top, smoothstep(0.0, 0.25, f - cover) * (0.55 + 0.45 * lit));
        c = mix(c, cloud, 0.92 * a);

        float ci = smoothstep(0.62, 0.9, noise(vec2(0.35 * q.x, 3.2 * q.y) + 11.0))
                 * smoothstep(0.25, 0.6, d.y) * 0.25;
        c = mix(c, 0.95 * top, ci * cday);
    }
    // Grey overcast in rain.
    c = mix(c, 0.52 * c + vec3(0.073, 0.105, 0.13), 0.84 * rain);
    fragColor = vec4(c, 1.0);
}
