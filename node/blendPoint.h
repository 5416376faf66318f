#pragma once

/// A position or difference in object space.
struct BlendVector {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

/// What the blending formula reads for one point. In the same-topology modes
/// only inA and preA are used: entry i of inPoints and prePoints. In the
/// interpolated modes inA..inC and preA..preC are the points of the triangle
/// (A, B, C) and alpha, beta, gamma its weights.
struct BlendSource {
  BlendVector inA, inB, inC;
  BlendVector preA, preB, preC;
  double alpha = 0.0;
  double beta = 0.0;
  double gamma = 0.0;
};

/// (alpha*L[A] + beta*L[B]) + gamma*L[C] for one coordinate, the first two products summed first.
inline double interpolate(double alpha, double a, double beta, double b, double gamma, double c) {
  return (alpha * a + beta * b) + gamma * c;
}

/// The new position of one point in one of the four modes.
/// @param[in] sameTopo  use the point's own index in both meshes instead of its triangle
/// @param[in] absolute  move toward the target rather than add the target's change
/// @param[in] envelope  the node's envelope e (single precision)
/// @param[in] weight    the point's painted weight w (single precision)
/// @param[in] p         the point's position before the blend
/// @param[in] s         the target and reference data the mode reads
/// Each coordinate is computed by itself in double, in the order the brackets
/// give; K = 1 - w*e is computed in single precision and only then widened.
inline BlendVector blendPoint(bool sameTopo, bool absolute, float envelope, float weight, const BlendVector& p,
                              const BlendSource& s) {
  const float we = weight * envelope;
  const double K = static_cast<double>(1.0f - we);
  const double E = static_cast<double>(envelope);
  const double W = static_cast<double>(weight);
  BlendVector target;
  BlendVector reference;
  if (sameTopo) {
    target = s.inA;
    reference = s.preA;
  } else {
    target = {interpolate(s.alpha, s.inA.x, s.beta, s.inB.x, s.gamma, s.inC.x),
              interpolate(s.alpha, s.inA.y, s.beta, s.inB.y, s.gamma, s.inC.y),
              interpolate(s.alpha, s.inA.z, s.beta, s.inB.z, s.gamma, s.inC.z)};
    if (!absolute) {
      reference = {interpolate(s.alpha, s.preA.x, s.beta, s.preB.x, s.gamma, s.preC.x),
                   interpolate(s.alpha, s.preA.y, s.beta, s.preB.y, s.gamma, s.preC.y),
                   interpolate(s.alpha, s.preA.z, s.beta, s.preB.z, s.gamma, s.preC.z)};
    }
  }
  if (absolute) {
    if (sameTopo) {
      // K*p + (E*in)*W
      return {K * p.x + (E * target.x) * W, K * p.y + (E * target.y) * W, K * p.z + (E * target.z) * W};
    }
    // K*p + (T*E)*W
    return {K * p.x + (target.x * E) * W, K * p.y + (target.y * E) * W, K * p.z + (target.z * E) * W};
  }
  // p + ((in - pre)*E)*W
  return {p.x + ((target.x - reference.x) * E) * W, p.y + ((target.y - reference.y) * E) * W,
          p.z + ((target.z - reference.z) * E) * W};
}
