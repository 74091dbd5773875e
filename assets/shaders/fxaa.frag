#version 450 core
// Edge anti-aliasing of the tonemapped image; the linear filter of the source
// also scales it to the window. The whole pass writes every pixel, those on
// no edge as the image sampled at their centre. EDGES_ONLY 1 is the variant
// drawn over a copy of the image scaled the same way, which writes only the
// pixels on an edge. SAME_SIZE 1 is the variant
// for an image as large as the window: every pixel centre then falls on a
// texel centre, where the filter returns the texel itself, so the nine
// samples around the pixel read their texels directly, which costs a software
// rasteriser a fraction of a filtered sample. EDGE_MASK 1 is the marking
// pass the renderer runs first: it writes depth 0 where a pixel is on an edge
// and 1 elsewhere, so that the edge program runs only on the marked pixels;
// unscaled it also writes every pixel's own texel. It marks a pixel a hair
// below the edge program's own threshold, which decides for itself.
#ifndef SAME_SIZE
#define SAME_SIZE 0
#endif
#ifndef EDGE_MASK
#define EDGE_MASK 0
#endif
#ifndef EDGES_ONLY
#define EDGES_ONLY 0
#endif
in vec2 uv;

uniform vec2 viewport;

layout(binding = 0) uniform sampler2D image;

out vec4 fragColor;

float lumaAt(vec2 at) {
    return dot(texture(image, at).rgb, vec3(0.299, 0.587, 0.114));
}

#if SAME_SIZE
ivec2 centreTexel;

// The luma of the texel x, y away from the pixel's own; the sampler clamps
// to the edge, so the fetch does too.
float lumaNear(int x, int y) {
    ivec2 at = clamp(centreTexel + ivec2(x, y), ivec2(0), textureSize(image, 0) - 1);
    return dot(texelFetch(image, at, 0).rgb, vec3(0.299, 0.587, 0.114));
}
#else
float lumaNear(int x, int y) {
    return lumaAt(uv + vec2(x, y) * (1.0 / viewport));
}
#endif

void main() {
    vec2 px = 1.0 / viewport;
#if SAME_SIZE
    centreTexel = ivec2(gl_FragCoord.xy);
    float M = lumaNear(0, 0);
#else
    float M = lumaAt(uv);
#endif
    float N = lumaNear(0, 1);
    float S = lumaNear(0, -1);
    float E = lumaNear(1, 0);
    float W = lumaNear(-1, 0);
    float lo = min(M, min(min(N, S), min(E, W)));
    float hi = max(M, max(max(N, S), max(E, W)));
    float range = hi - lo;
#if EDGE_MASK
    // The same arithmetic as the test below, so the margin only has to cover
    // rounding, if any.
    gl_FragDepth = range < max(0.0312, 0.125 * hi) - 0.0001 ? 1.0 : 0.0;
#if SAME_SIZE
    fragColor = texelFetch(image, centreTexel, 0);
#else
    fragColor = vec4(0.0);
#endif
    return;
#endif
    // A pixel on no edge keeps the image as it is, which the edges-only
    // variant finds already copied into the target.
    if (range < max(0.0312, 0.125 * hi)) {
#if EDGES_ONLY
        discard;
#else
        fragColor = vec4(texture(image, uv).rgb, 1.0);
        return;
#endif
    }
    float NW = lumaNear(-1, 1);
    float NE = lumaNear(1, 1);
    float SW = lumaNear(-1, -1);
    float SE = lumaNear(1, -1);
    float edgeH = abs(NW + NE - 2.0 * N) + 2.0 * abs(W + E - 2.0 * M) + abs(SW + SE - 2.0 * S);
    float edgeV = abs(NW + SW - 2.0 * W) + 2.0 * abs(N + S - 2.0 * M) + abs(NE + SE - 2.0 * E);
    bool horizontal = edgeH >= edgeV;

    // Across the edge: the side with the larger gradient wins, the negative on a tie.
    float negative = horizontal ? S : W;
    float positive = horizontal ? N : E;
    float gradNeg = abs(negative - M);
    float gradPos = abs(positive - M);
    float stepLength = horizontal ? px.y : px.x;
    float localAvg;
    if (gradNeg >= gradPos) {
        stepLength = -stepLength;
        localAvg = 0.5 * (M + negative);
    } else {
        localAvg = 0.5 * (M + positive);
    }
    float threshold = 0.25 * max(gradNeg, gradPos);
    vec2 across = horizontal ? vec2(0.0, stepLength) : vec2(stepLength, 0.0);
    vec2 along = horizontal ? vec2(px.x, 0.0) : vec2(0.0, px.y);
    vec2 start = uv + 0.5 * across;

    // Walk along the edge both ways until the luma leaves the edge's average.
    const float steps[10] = float[10](1.0, 1.0, 1.0, 1.5, 2.0, 2.0, 2.0, 4.0, 8.0, 8.0);
    vec2 p1 = start - along;
    vec2 p2 = start + along;
    float end1 = lumaAt(p1) - localAvg;
    float end2 = lumaAt(p2) - localAvg;
    bool done1 = abs(end1) >= threshold;
    bool done2 = abs(end2) >= threshold;
    for (int i = 1; i < 10 && !(done1 && done2); ++i) {
        if (!done1) {
            p1 -= along * steps[i];
            end1 = lumaAt(p1) - localAvg;
            done1 = abs(end1) >= threshold;
        }
        if (!done2) {
            p2 += along * steps[i];
            end2 = lumaAt(p2) - localAvg;
            done2 = abs(end2) >= threshold;
        }
    }
    float dist1 = horizontal ? uv.x - p1.x : uv.y - p1.y;
    float dist2 = horizontal ? p2.x - uv.x : p2.y - uv.y;
    bool nearerIsFirst = dist1 < dist2;
    float nearest = min(dist1, dist2);
    float endLuma = nearerIsFirst ? end1 : end2;
    bool centreBelow = M - localAvg < 0.0;
    float offset = ((endLuma < 0.0) != centreBelow) ? 0.5 - nearest / (dist1 + dist2) : 0.0;

    float s = clamp(abs((2.0 * (N + S + E + W) + NW + NE + SW + SE) / 12.0 - M) / range, 0.0, 1.0);
    s = (3.0 - 2.0 * s) * s * s;
    offset = max(offset, 0.75 * s * s);

    vec2 at = uv + (horizontal ? vec2(0.0, offset * stepLength) : vec2(offset * stepLength, 0.0));
    fragColor = vec4(texture(image, at).rgb, 1.0);
}
