// Wind bending of leaves, shared by the lit scene and the shadow depth so that
// plants and their shadows sway together. Only material 13 (leaves) moves.
vec3 plantWind(vec3 p, vec3 origin, float localY, float material, float t, float rain) {
    if (int(round(material)) != 13) {
        return p;
    }
    float phase = dot(origin.xz, vec2(0.092, 0.064));
    float gust = 0.065 * sin(phase - 1.35 * t) + 0.023 * sin(1.7 * phase + 2.6 * t);
    float flex = mix(0.32, 1.0, clamp(localY + 0.5, 0.0, 1.0)) * (1.0 + 0.75 * rain);
    return p + vec3(gust, 0.014 * sin(phase - 1.9 * t), 0.52 * gust) * flex;
}
