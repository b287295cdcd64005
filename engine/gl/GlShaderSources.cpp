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

const char* const kSceneVertex = "#version 330 core\n" GB_INSTANCE_INPUTS R"(
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out float vBevel;
flat out vec3 vAxisX;
flat out vec3 vAxisZ;
out float vAccent;
flat out vec4 vColor;
flat out vec4 vAccentColor;
flat out vec4 vEmission;
flat out vec4 vParams;
out vec4 vShadowPos;
flat out vec3 vOrigin;
void main() {
  vec3 world = WorldPosition();
  vec3 n = iParams.w > 0.5 ? cross(uCamUp, uCamRight)
         : vec3(dot(iRow0.xyz, aNormal), dot(iRow1.xyz, aNormal), dot(iRow2.xyz, aNormal));
  n = normalize(n);
  vWorld = world;
  vNormal = n;
  vUv = aUv;
  vBevel = aBevel;
  vAxisX = normalize(vec3(iRow0.x, iRow1.x, iRow2.x));
  vAxisZ = normalize(vec3(iRow0.z, iRow1.z, iRow2.z));
  vAccent = aAccent;
  vColor = iColor;
  vAccentColor = iAccent;
  vEmission = iEmission;
  vParams = iParams;
  vOrigin = InstanceOrigin();
  vShadowPos = uLightViewProj * vec4(world + n * 0.04, 1.0);
  gl_Position = uViewProj * vec4(world, 1.0);
}
)";

const char* const kSceneFragment = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in float vBevel;
flat in vec3 vAxisX;
flat in vec3 vAxisZ;
in float vAccent;
flat in vec4 vColor;
flat in vec4 vAccentColor;
flat in vec4 vEmission;
flat in vec4 vParams;
in vec4 vShadowPos;
flat in vec3 vOrigin;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uShadowStrength;
uniform vec3 uEye;
uniform sampler2DShadow uShadowMap;
uniform int uShadowsOn;
uniform vec2 uShadowTexel;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
out vec4 oColor;

vec3 ToLinear(vec3 c) { return c * c * (c * 0.305306 + 0.682171) + c * 0.012523; }
vec3 ToSrgb(vec3 c) { c = max(c, vec3(0.0)); return max(1.055 * pow(c, vec3(0.416667)) - 0.055, vec3(0.0)); }
float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }

// Distance to the nearest border between random cells: thin dark lines read as cracks.
float Cracks(vec2 uv, vec2 seed, float damage) {
  vec2 p = uv * (1.6 + damage * 2.4) + seed;
  vec2 i = floor(p);
  vec2 f = fract(p);
  float d1 = 8.0;
  float d2 = 8.0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) {
      vec2 g = vec2(float(x), float(y));
      vec2 o = vec2(Hash(i + g), Hash(i + g + 17.31));
      vec2 r = g + o - f;
      float d = dot(r, r);
      if (d < d1) { d2 = d1; d1 = d; } else if (d < d2) { d2 = d; }
    }
  }
  float edge = sqrt(d2) - sqrt(d1);
  return 1.0 - smoothstep(0.015, 0.06 + damage * 0.03, edge);
}

float Shadow() {
  if (uShadowsOn == 0) return 1.0;
  vec3 p = vShadowPos.xyz / vShadowPos.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float z = p.z - 0.0015;
  vec2 t = uShadowTexel * 1.25;
  float s = texture(uShadowMap, vec3(p.xy + vec2(-0.7, -0.3) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.3, -0.7) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(0.7, 0.3) * t, z));
  s += texture(uShadowMap, vec3(p.xy + vec2(-0.3, 0.7) * t, z));
  return s * 0.25;
}

void main() {
  vec3 n = normalize(vNormal);
  float groove = 0.0;
  vec2 c = vUv - 0.5;
  vec2 a = abs(c);
  if (vBevel > 0.0 && max(a.x, a.y) > 0.5 - vBevel) {
    // A 45° chamfer round the face: tilt the normal outward near each edge, and darken the
    // seam so that neighbouring tiles read apart. Interior pixels skip all of it.
    vec2 t = smoothstep(vec2(0.5 - vBevel), vec2(0.5 - vBevel * 0.25), a) * sign(c);
    n = normalize(n + vAxisX * t.x + vAxisZ * t.y);
    groove = smoothstep(0.5 - vBevel * 0.3, 0.5, max(a.x, a.y));
  }
  vec3 l = -uLightDir;
  vec3 v = normalize(uEye - vWorld);
  vec3 base = ToLinear(mix(vColor.rgb, vAccentColor.rgb, vAccent));
  if (vParams.z > 0.0) {
    // Lattices sit on whole or half units; the quarter keeps floor() off the cell boundary.
    float cell = mod(floor(vOrigin.x + 0.25) + floor(vOrigin.z + 0.25), 2.0);
    base *= 1.0 - vParams.z * 0.22 * cell;
  }
  if (vParams.y > 0.0 && n.y > 0.7) {
    base *= 1.0 - 0.75 * Cracks(vUv, vOrigin.xz * 3.7, vParams.y);
  }
  base *= 1.0 - 0.35 * groove;
  float shadow = Shadow();
  float wrap = max((dot(n, l) + 0.35) / 1.35, 0.0);
  float direct = wrap * mix(1.0 - uShadowStrength, 1.0, shadow);
  vec3 ambient = mix(ToLinear(uGroundAmbient), ToLinear(uSkyAmbient), n.y * 0.5 + 0.5);
  vec3 h = normalize(l + v);
  float spec = pow(max(dot(n, h), 0.0), 40.0) * vParams.x * shadow;
  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.35;
  vec3 light = ToLinear(uLightColor);
  vec3 color = base * (ambient + light * direct) + light * spec + base * rim * ToLinear(uSkyAmbient);
  color += ToLinear(vEmission.rgb);
  color += vAccent * vEmission.w * vec3(3.0, 2.2, 1.1);
  float alpha = vColor.a;
  if (vParams.w > 0.5) {
    float d = length(vUv - 0.5) * 2.0;
    float disc = 1.0 - smoothstep(0.35, 1.0, d);
    color = ToLinear(vColor.rgb) * (1.0 + vEmission.w) + ToLinear(vEmission.rgb);
    alpha *= disc;
  }
  float fog = smoothstep(uFogRange.x, uFogRange.y, length(vWorld - uEye));
  color = mix(color, ToLinear(uFogColor), fog);
  oColor = vec4(ToSrgb(color), alpha);
}
)";

const char* const kShadowVertex = "#version 330 core\n" GB_INSTANCE_INPUTS R"(
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * vec4(WorldPosition(), 1.0); }
)";

const char* const kShadowFragment = R"(#version 330 core
void main() {}
)";

const char* const kSkyVertex = R"(#version 330 core
out vec2 vPos;
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
  vPos = p;
  gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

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

const char* const kCanvasVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aLocal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aColor2;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec2 aMode;
uniform vec2 uScreen;
out vec2 vLocal;
out vec2 vUv;
out vec4 vColor;
out vec4 vColor2;
out vec4 vShape;
out vec2 vMode;
void main() {
  vLocal = aLocal;
  vUv = aUv;
  vColor = aColor;
  vColor2 = aColor2;
  vShape = aShape;
  vMode = aMode;
  gl_Position = vec4(aPos.x / uScreen.x * 2.0 - 1.0, 1.0 - aPos.y / uScreen.y * 2.0, 0.0, 1.0);
}
)";

// Modes: 0 rounded box (shape = half size, radius, feather), 1 distance-field text
// (shape.x = screen pixels per distance unit, shape.y = outline width), 2 ring
// (shape.x = radius, shape.y = thickness, shape.w = feather), 3 arc (a ring cut at shape.z of a
// turn, clockwise from the top).
const char* const kCanvasFragment = R"(#version 330 core
in vec2 vLocal;
in vec2 vUv;
in vec4 vColor;
in vec4 vColor2;
in vec4 vShape;
in vec2 vMode;
uniform sampler2D uFont;
out vec4 oColor;
void main() {
  int mode = int(vMode.x + 0.5);
  if (mode == 1) {
    float d = (texture(uFont, vUv).r - 0.5) * vShape.x;
    float fill = clamp(d + 0.5, 0.0, 1.0);
    float outline = vShape.y > 0.0 ? clamp(d + vShape.y + 0.5, 0.0, 1.0) : 0.0;
    vec4 c = mix(vec4(vColor2.rgb, vColor2.a * outline), vColor, fill);
    oColor = vec4(c.rgb, max(c.a, 0.0));
    return;
  }
  float dist;
  float feather;
  if (mode == 4) {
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
    feather = max(vShape.w, 1.0);
  } else if (mode >= 2) {
    dist = abs(length(vLocal) - vShape.x) - vShape.y * 0.5;
    feather = max(vShape.w, 1.0);
    if (mode == 3) {
      float turn = atan(vLocal.x, -vLocal.y) / 6.2831853;
      if (turn < 0.0) turn += 1.0;
      if (turn > vShape.z) discard;
    }
  } else {
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    feather = max(vShape.w, 1.0);
  }
  float a = 1.0 - smoothstep(-feather * 0.5, feather * 0.5, dist);
  oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

#undef GB_INSTANCE_INPUTS

} // namespace engine::glsl
