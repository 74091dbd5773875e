// Sky colour, colour grade and tonemapper shared by the sky, the lit scene,
// the water and the final composite, so that fog, reflections and the sky
// itself always agree.

float hash(vec2 p) {
    return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453);
}

// Bilinear value noise of the hash with smoothstep weights.
float noise(vec2 p) {
    vec2 i = floor(p);
    vec2 f = fract(p);
    vec2 w = f * f * (3.0 - 2.0 * f);
    float a = hash(i);
    float b = hash(i + vec2(1.0, 0.0));
    float c = hash(i + vec2(0.0, 1.0));
    float d = hash(i + vec2(1.0, 1.0));
    return mix(mix(a, b, w.x), mix(c, d, w.x), w.y);
}

// Linear sky colour seen along direction d with the sun towards s.
vec3 skyBase(vec3 d, vec3 s) {
    float day = smoothstep(-0.20, 0.24, s.y);
    float twilight = exp(-4.2 * abs(s.y));
    float y = max(0.0, d.y);
    vec3 horizon = mix(vec3(0.025, 0.032, 0.070), vec3(0.64, 0.76, 0.88), day);
    horizon = mix(horizon, vec3(0.92, 0.46, 0.30),
                  twilight * 0.55 * smoothstep(-0.25, 0.05, s.y + 0.05));
    vec3 zenith = mix(vec3(0.006, 0.010, 0.032), vec3(0.055, 0.215, 0.62), day);
    zenith = mix(zenith, vec3(0.20, 0.18, 0.42), 0.35 * twilight);
    vec3 c = mix(horizon, zenith, pow(y, 0.38));
    // Warm band just above the horizon.
    c += vec3(0.10, 0.06, 0.08) * exp(-14.0 * y) * (0.5 * day + twilight);
    float g = max(dot(d, s), 0.0);
    c += vec3(1.0, 0.62, 0.34) * pow(g, 8.0) * (0.75 * twilight + 0.12 * day)
       + vec3(1.0, 0.85, 0.62) * pow(g, 64.0) * 0.35 * day;
    if (d.y < 0.0) {
        c = mix(c, 0.9 * horizon, smoothstep(0.0, -0.25, d.y));
    }
    return c;
}

// More saturation, cool shadows and warm highlights.
vec3 grade(vec3 c) {
    float l = dot(c, vec3(0.2126, 0.7152, 0.0722));
    c = max(mix(vec3(l), c, 1.16), vec3(0.0));
    c *= mix(vec3(0.96, 1.0, 1.05), vec3(1.06, 1.0, 0.93), smoothstep(0.05, 0.9, l));
    return pow(c, vec3(1.06)) * 1.08;
}

// Filmic tonemap to 0..1, then display gamma.
vec3 displayColor(vec3 x) {
    x = max(x, vec3(0.0));
    vec3 t = clamp((x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14), 0.0, 1.0);
    return pow(t, vec3(1.0 / 2.2));
}
