// The zero-energy modes of an element matrix, from an independent
// eigen-decomposition: checks that the matrix is symmetric and positive
// semi-definite and counts the eigenvalues below 1e-9 of the largest.
#pragma once

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <cmath>

namespace reference_testing {

inline int ZeroModes(const Eigen::MatrixXd& K)
{
    EXPECT_LT((K - K.transpose()).cwiseAbs().maxCoeff(), 1e-9 * K.cwiseAbs().maxCoeff());
    const Eigen::SelfAdjointEigenSolver<Eigen::MatrixXd> eig(K);
    const Eigen::VectorXd& l = eig.eigenvalues();
    EXPECT_GT(l.minCoeff(), -1e-9 * l.maxCoeff());
    int zero = 0;
    for (Eigen::Index i = 0; i < l.size(); ++i) {
        zero += std::abs(l(i)) < 1e-9 * l.maxCoeff();
    }
    return zero;
}

}  // namespace reference_testing
