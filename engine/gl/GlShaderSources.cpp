/*
 * Keeps the GLSL source of the renderer's programs as string constants: the lit scene, the shadow
 * map, the backdrop, the copy to the window and the canvas. GB_INSTANCE_INPUTS is pasted into both
 * the scene and the shadow vertex shader, so a mesh and its shadow are placed by the same
 * WorldPosition(). GlProgram::Build gives both stages the same defines, so the #if conditions
 * round the scene's outputs and inputs must agree in the two sources, or a variant can fail to
 * link. The scene shades in linear colour and encodes to sRGB as its last step; the other colour
 * shaders write without that conversion.
 */
#include "engine/gl/GlShaderSources.h"

namespace engine::glsl
{

// Instance attributes 4–10 mirror engine::InstanceData; 0–3 mirror engine::MeshVertex.
#define GB_INSTANCE_INPUTS                                                                                             \
    "layout(location = 0) in vec3 aPos;\n"                                                                             \
    "layout(location = 1) in vec3 aNormal;\n"                                                                          \
    "layout(location = 2) in vec2 aUv;\n"                                                                              \
    "layout(location = 3) in float aAccent;\n"                                                                         \
    "layout(location = 4) in vec4 iRow0;\n"                                                                            \
    "layout(location = 5) in vec4 iRow1;\n"                                                                            \
    "layout(location = 6) in vec4 iRow2;\n"                                                                            \
    "layout(location = 7) in vec4 iColor;\n"                                                                           \
    "layout(location = 8) in vec4 iAccent;\n"                                                                          \
    "layout(location = 9) in vec4 iEmission;\n"                                                                        \
    "layout(location = 10) in vec4 iParams;\n"                                                                         \
    "layout(location = 11) in float aBevel;\n"                                                                         \
    "uniform vec3 uCamRight;\n"                                                                                        \
    "uniform vec3 uCamUp;\n"                                                                                           \
    "vec3 InstanceOrigin() { return vec3(iRow0.w, iRow1.w, iRow2.w); }\n"                                            \
    "vec3 WorldPosition() {\n"                                                                                         \
    "  if (iParams.w > 0.5) {\n"                                                                                       \
    "    float s = length(vec3(iRow0.x, iRow1.x, iRow2.x));\n"                                                         \
    "    return InstanceOrigin() + (uCamRight * aPos.x + uCamUp * aPos.y) * s;\n"                                    \
    "  }\n"                                                                                                            \
    "  vec4 p = vec4(aPos, 1.0);\n"                                                                                    \
    "  return vec3(dot(iRow0, p), dot(iRow1, p), dot(iRow2, p));\n"                                                  \
    "}\n"

// The lit pass is built in variants, chosen per batch, because a software rasteriser runs
// every branch of a shader for every pixel: BEVEL (a tile top's chamfer and seam), CRACKS (the
// damage pattern on upward faces), NO_SHADOW (out of every caster's reach: the shadow map's
// taps, most of a pixel's cost, left out), BILLBOARD (an unlit camera-facing disc); none of
// them for plain lit meshes.
const char* const kSceneVertex = "#version 330 core\n" GB_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vBase;
#if defined(BEVEL) || defined(CRACKS) || defined(BILLBOARD)
out vec2 vUv;
#endif
#if !defined(BILLBOARD) && !defined(NO_SHADOW)
#define RECEIVES_SHADOW
#endif
#ifndef BILLBOARD
out vec3 vNormal;
out float vAccent;
#ifdef RECEIVES_SHADOW
out vec3 vShadowPos;
#endif
flat out vec3 vEmission;
flat out vec2 vParams; // specular, flash of the accent faces
#endif
#ifdef BEVEL
out float vBevel;
flat out vec3 vAxisX;
flat out vec3 vAxisZ;
#endif
#ifdef CRACKS
flat out vec3 vCrack; // seed x, seed y, damage
#endif
flat out float vAlpha;

vec3 ToLinear(vec3 c) { return c * c * (c * 0.305306 + 0.682171) + c * 0.012523; }

// Everything that is one value for the whole instance (or vertex) is worked out here, once,
// rather than per pixel.
void main() {
  vec3 world = WorldPosition();
  vWorld = world;
  vAlpha = iColor.a;
#if defined(BEVEL) || defined(CRACKS) || defined(BILLBOARD)
  vUv = aUv;
#endif
#ifdef BILLBOARD
  vBase = ToLinear(iColor.rgb) * (1.0 + iEmission.w) + ToLinear(iEmission.rgb);
#else
  vec3 n = normalize(vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal)));
  vNormal = n;
  vec3 origin = InstanceOrigin();
  float shade = 1.0;
  if (iParams.z > 0.0) {
    // Lattices sit on whole or half units; the quarter keeps floor() off the cell boundary.
    float cell = mod(floor(origin.x + 0.25) + floor(origin.z + 0.25), 2.0);
    shade = 1.0 - iParams.z * 0.22 * cell;
  }
  vBase = ToLinear(mix(iColor.rgb, iAccent.rgb, aAccent)) * shade;
  vAccent = aAccent;
  vEmission = ToLinear(iEmission.rgb);
  vParams = vec2(iParams.x, iEmission.w);
#ifdef RECEIVES_SHADOW
  // An orthographic light: the map position is linear in the world, so it interpolates exactly.
  vShadowPos = (uLightViewProj * vec4(world + n * 0.04, 1.0)).xyz * 0.5 + 0.5;
#endif
#endif
#ifdef BEVEL
  vBevel = aBevel;
  vAxisX = normalize(vec3(iRow0.x, iRow1.x, iRow2.x));
  vAxisZ = normalize(vec3(iRow0.z, iRow1.z, iRow2.z));
#endif
#ifdef CRACKS
  vCrack = vec3(origin.xz * 3.7, iParams.y);
#endif
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The 0.0015 bias in Shadow(), the 0.04 normal offset in the vertex shader and the tap offsets are
// repeated as kDepthBias, kNormalOffset and kTapReachTexels in GlRenderer.cpp, which decides from
// them whether a batch may use NO_SHADOW: change them together. Points outside the map count as
// lit. The wrapped light fades to zero at a dot product of -0.35, so a face side-on to the light
// still gets 0.35 / 1.35, about 0.26. The bevel tilts n before the cracks test it: at a level
// tile's corner n.y falls to about 0.58, under 0.7, and the cracks stop.
const char* const kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vBase;
#if defined(BEVEL) || defined(CRACKS) || defined(BILLBOARD)
in vec2 vUv;
#endif
#if !defined(BILLBOARD) && !defined(NO_SHADOW)
#define RECEIVES_SHADOW
#endif
#ifndef BILLBOARD
in vec3 vNormal;
in float vAccent;
#ifdef RECEIVES_SHADOW
in vec3 vShadowPos;
#endif
flat in vec3 vEmission;
flat in vec2 vParams;
#endif
#ifdef BEVEL
in float vBevel;
flat in vec3 vAxisX;
flat in vec3 vAxisZ;
#endif
#ifdef CRACKS
flat in vec3 vCrack;
uniform sampler2D uCrackMap;
uniform vec2 uCrackRange; // cells per period of the crack map, border distance at texel value 1
#endif
flat in float vAlpha;
uniform vec3 uLightDir;
uniform vec3 uLightLinear;
uniform vec3 uSkyLinear;
uniform vec3 uGroundLinear;
uniform vec3 uFogLinear;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform int uShadowsOn;
uniform vec2 uShadowTexel;
uniform vec2 uFogRange;
out vec4 oColor;

// Within one step of 8-bit output of max(1.055 c^(1/2.4) - 0.055, 0), from three square roots
// instead of a log and an exp.
vec3 ToSrgb(vec3 c) {
  c = max(c, vec3(0.0));
  vec3 s1 = sqrt(c);
  vec3 s2 = sqrt(s1);
  vec3 s3 = sqrt(s2);
  return max(0.662002687 * s1 + 0.684122060 * s2 - 0.323583601 * s3 - 0.0225411470 * c, vec3(0.0));
}

#ifdef CRACKS
// Distance to the nearest border between random cells, from the baked crack map: thin dark
// lines read as cracks.
float Cracks(vec2 uv) {
  float damage = vCrack.z;
  vec2 p = uv * (1.6 + damage * 2.4) + vCrack.xy;
  float edge = texture(uCrackMap, p / uCrackRange.x).r * uCrackRange.y;
  return 1.0 - smoothstep(0.015, 0.06 + damage * 0.03, edge);
}
#endif

#ifdef RECEIVES_SHADOW
float Shadow() {
  if (uShadowsOn == 0) return 1.0;
  vec3 p = vShadowPos;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.0015;
  vec2 t = uShadowTexel * 1.25;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.3) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.3, -0.7) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.3) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.3, 0.7) * t, z));
  return s * 0.25;
}
#endif

void main() {
  vec3 toEye = uEye - vWorld;
  float dist = length(toEye);
  float fog = smoothstep(uFogRange.x, uFogRange.y, dist);
#ifdef BILLBOARD
  float disc = 1.0 - smoothstep(0.35, 1.0, length(vUv - 0.5) * 2.0);
  oColor = vec4(ToSrgb(mix(vBase, uFogLinear, fog)), vAlpha * disc);
#else
  vec3 n = normalize(vNormal);
  vec3 base = vBase;
#ifdef BEVEL
  vec2 c = vUv - 0.5;
  vec2 a = abs(c);
  if (max(a.x, a.y) > 0.5 - vBevel) {
    // A 45° chamfer round the face: tilt the normal outward near each edge, and darken the
    // seam so that neighbouring tiles read apart.
    vec2 t = smoothstep(vec2(0.5 - vBevel), vec2(0.5 - vBevel * 0.25), a) * sign(c);
    n = normalize(n + vAxisX * t.x + vAxisZ * t.y);
    base *= 1.0 - 0.35 * smoothstep(0.5 - vBevel * 0.3, 0.5, max(a.x, a.y));
  }
#endif
#ifdef CRACKS
  if (n.y > 0.7) {
    base *= 1.0 - 0.75 * Cracks(vUv);
  }
#endif
  vec3 l = -uLightDir;
  vec3 v = toEye / dist;
#ifdef RECEIVES_SHADOW
  float shadow = Shadow();
#else
  const float shadow = 1.0;
#endif
  float wrap = max((dot(n, l) + 0.35) / 1.35, 0.0);
  float direct = wrap * mix(1.0 - uShadowStrength, 1.0, shadow);
  vec3 ambient = mix(uGroundLinear, uSkyLinear, n.y * 0.5 + 0.5);
  // pow(x, 40) and pow(x, 3) by multiplying: the same values without a log and an exp.
  float s1 = max(dot(n, normalize(l + v)), 0.0);
  float s2 = s1 * s1;
  float s8 = s2 * s2;
  s8 *= s8;
  float s32 = s8 * s8;
  s32 *= s32;
  float spec = s32 * s8 * vParams.x * shadow;
  float r = 1.0 - max(dot(n, v), 0.0);
  float rim = r * r * r * 0.35;
  vec3 color = base * (ambient + uLightLinear * direct + rim * uSkyLinear) + uLightLinear * spec;
  color += vEmission + vAccent * vParams.y * vec3(3.0, 2.2, 1.1);
  oColor = vec4(ToSrgb(mix(color, uFogLinear, fog)), vAlpha);
#endif
}
)";

// WorldPosition() reads the instance matrix as three rows with the translation in w: a row of (2,
// 0, 0, 5) takes aPos.x = 1 to 7. The normal offset is left out here because the lit pass adds it
// to the receiver's lookup instead; adding it to the casters too would change the gap that
// ShadowFreeHolds reckons with. The renderer sets only uLightViewProj on this program, so
// uCamRight and uCamUp keep GL's initial zero, and an instance with iParams.w above 0.5 shrinks to
// a point and leaves no depth.
const char* const kShadowVertex = "#version 330 core\n" GB_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(WorldPosition(), 1.0); }
)";

// The body is empty because the map needs only depth, which the rasteriser writes by itself.
// Leaving gl_FragDepth alone matters: a value written there would replace the interpolated depth
// and lose the polygon offset that ShadowPass sets. Nothing is discarded and the instance's alpha
// is not read, so a see-through caster shadows as fully as a solid one.
const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

// Makes its triangle from gl_VertexID alone, so it is drawn as three vertices with an empty vertex
// array bound. IDs 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which become clip positions
// (-1,-1), (3,-1) and (-1,3): the screen lies wholly inside, and vPos runs from 0 to 1 across it.
// The depth of exactly 1 passes against a cleared buffer only because the test is GL_LEQUAL;
// GL_LESS would drop the whole backdrop. The triangle winds counter-clockwise while the renderer's
// front face is clockwise, so culling must be off. The present program uses this shader too and
// ignores vPos.
const char* const kSkyVertex = R"(#version 330 core
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vPos = p;
  // On the far plane: drawn after the opaque meshes, the depth test leaves it only the
  // pixels they did not cover.
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// The colours are mixed and written just as the uniforms give them, with no sRGB step. The scene's
// fog takes the linear form of the same bottom colour and encodes it again, so a fully fogged mesh
// ends close to uBottom; converting here as well would break that match. The glow is an ellipse
// round (0.5, 0.62) that reaches 1 sideways and 1 / 1.6 = 0.625 up and down. It adds the full
// (0.06, 0.05, 0.03) at its centre and next to nothing at the bottom edge, where 0.62 × 1.6 =
// 0.992 leaves a glow of 0.008.
const char* const kSkyFragment = R"(#version 330 core
in vec2 vPos;
uniform vec3 uTop;
uniform vec3 uBottom;
out vec4 oColor;
void main() {
  float t = clamp(vPos.y, 0.0, 1.0);
  vec3 c = mix(uBottom, uTop, smoothstep(0.0, 1.0, t));
  float glow = 1.0 - clamp(length((vPos - vec2(0.5, 0.62)) * vec2(1.0, 1.6)), 0.0, 1.0);
  c += vec3(0.06, 0.05, 0.03) * glow * glow;
  oColor = vec4(c, 1.0);
}
)";

// gl_FragCoord lies on pixel centres, so pixel (10, 4) arrives as (10.5, 4.5) and the cast to
// ivec2 cuts it to texel (10, 4). texelFetch reads that texel of level 0 without filtering or
// wrapping, which keeps the copy exact. It also means that the viewport must start at 0, 0 and be
// no larger than the picture, since a fetch outside the texture has no defined result.
// BuildPrograms points uPicture at kPresentUnit once, so Present has to bind the picture to that
// unit.
const char* const kPresentFragment = R"(#version 330 core
uniform sampler2D uPicture;
out vec4 oColor;
void main() { oColor = texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0); }
)";

// Positions are in pixels from the top left with y down, and the second term flips y for GL: on a
// 1280 × 720 screen (0, 0) goes to (-1, 1) and (1280, 720) to (1, -1). The fragment shader
// measures shapes from vLocal = 0, so aLocal must count from the shape's centre, in the units of
// aShape and with y down; (10, 0) is then a quarter turn along an arc. vColor blends between
// corners, but vColor2 and vShape are flat and come from one vertex of each triangle, so all the
// corners of a quad need the same values. Quads must also leave room for the outer half of the
// feather.
const char* const kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aColor2;
layout(location = 5) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
flat out vec4 vColor2;
flat out vec4 vShape;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vShape = aShape;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// One variant per quad mode (a software rasteriser runs every branch for every pixel, so a
// shader holding all five would pay for all five): MODE 0 rounded box (shape = half size,
// radius, feather), 1 distance-field text (shape.x = screen pixels per distance unit, shape.y
// = outline width), 2 ring (shape.x = radius, shape.y = thickness, shape.w = feather), 3 arc
// (a ring cut at shape.z of a turn, clockwise from the top), 4 star.
const char* const kCanvasFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
flat in vec4 vColor2;
flat in vec4 vShape;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
#if MODE == 1
  float d = (texture(uFont, vUv).r - 0.5) * vShape.x;
  float fill = clamp(d + 0.5, 0.0, 1.0);
  float outline = vShape.y > 0.0 ? clamp(d + vShape.y + 0.5, 0.0, 1.0) : 0.0;
  vec4 c = mix(vec4(vColor2.rgb, vColor2.a * outline), vColor, fill);
  oColor = vec4(c.rgb, max(c.a, 0.0));
#else
  float dist;
  float feather = max(vShape.w, 1.0);
#if MODE == 4
  // A five-pointed star, point up, with rounded tips: x outer radius, y inner/outer ratio,
  // z rounding (after I. Quilez's exact star distance).
  const vec2 k1 = vec2(0.809016994, -0.587785252);
  const vec2 k2 = vec2(-k1.x, k1.y);
  float r = vShape.x - vShape.z;
  vec2 p = vec2(abs(vLocal.x), -vLocal.y);
  p -= 2.0 * max(dot(k1, p), 0.0) * k1;
  p -= 2.0 * max(dot(k2, p), 0.0) * k2;
  p.x = abs(p.x);
  p.y -= r;
  vec2 ba = vShape.y * vec2(-k1.y, k1.x) - vec2(0.0, 1.0);
  float h = clamp(dot(p, ba) / dot(ba, ba), 0.0, r);
  dist = length(p - ba * h) * sign(p.y * ba.x - p.x * ba.y) - vShape.z;
#elif MODE >= 2
  dist = abs(length(vLocal) - vShape.x) - vShape.y * 0.5;
#if MODE == 3
  float turn = atan(vLocal.x, -vLocal.y) / 6.2831853;
  if (turn < 0.0) turn += 1.0;
  if (turn > vShape.z) discard;
#endif
#else
  vec2 q = abs(vLocal) - vShape.xy + vShape.z;
  dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
#endif
  float a = 1.0 - smoothstep(-feather * 0.5, feather * 0.5, dist);
  oColor = vec4(vColor.rgb, vColor.a * a);
#endif
}
)";

#undef GB_INSTANCE_INPUTS

} // namespace engine::glsl
