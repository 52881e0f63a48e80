/*
 * Exact-cover search over a sparse matrix held in parallel int vectors, where a node is an index
 * and its links are entries in m_left, m_right, m_up and m_down. Index 0 is the root, 1 to columns
 * are the column headers, and row nodes follow. Build the object, add the rows, then call solve,
 * which recurses once per chosen row and unlinks columns as it goes. Failed branches are relinked,
 * but a found cover leaves its columns unlinked, so another solve needs a newly built object.
 */
#pragma once

// A plain dancing-links exact-cover solver (Knuth's Algorithm X on toroidal linked lists), choosing the
// column with the fewest rows first. The reference the tangram resolver is measured against.

#include <cstddef>
#include <vector>

class DancingLinks {
public:
    explicit DancingLinks(int columns) : m_columns(columns) {
        const size_t n = static_cast<size_t>(columns) + 1;
        m_left.resize(n);
        m_right.resize(n);
        m_up.resize(n);
        m_down.resize(n);
        m_column.resize(n);
        m_rowOf.resize(n, -1);
        m_size.assign(n, 0);
        // With 3 columns the rightward ring is 0, 1, 2, 3, 0. A header that is its own up and down
        // neighbour marks an empty column.
        for (int c = 0; c <= columns; ++c) {
            const size_t i = static_cast<size_t>(c);
            m_left[i] = c == 0 ? columns : c - 1;
            m_right[i] = c == columns ? 0 : c + 1;
            m_up[i] = m_down[i] = c;
            m_column[i] = c;
        }
    }

    /// Columns are 1-based; a row lists the columns it covers.
    void addRow(int row, const std::vector<int>& columns) {
        int first = -1;
        for (int c : columns) {
            const int node = static_cast<int>(m_left.size());
            m_left.push_back(node);
            m_right.push_back(node);
            m_column.push_back(c);
            m_rowOf.push_back(row);
            // The node joins the bottom of its column, between the last node and the header. In an
            // empty column 2 of 3, node 4 gets up 2 and down 2, and header 2 then points to 4 both
            // ways.
            m_up.push_back(m_up[idx(c)]);
            m_down.push_back(c);
            m_down[idx(m_up[idx(c)])] = node;
            m_up[idx(c)] = node;
            ++m_size[idx(c)];
            if (first < 0) {
                first = node;
            } else {
                m_left[idx(node)] = m_left[idx(first)];
                m_right[idx(node)] = first;
                m_right[idx(m_left[idx(first)])] = node;
                m_left[idx(first)] = node;
            }
        }
    }

    /// True when an exact cover exists; `solution` then holds its rows. Counts every row tried.
    bool solve(std::vector<int>& solution) {
        m_tries = 0;
        solution.clear();
        return search(solution);
    }
    [[nodiscard]] long tries() const { return m_tries; }

private:
    static size_t idx(int i) { return static_cast<size_t>(i); }

    void cover(int c) {
        m_right[idx(m_left[idx(c)])] = m_right[idx(c)];
        m_left[idx(m_right[idx(c)])] = m_left[idx(c)];
        for (int i = m_down[idx(c)]; i != c; i = m_down[idx(i)]) {
            // The node in column c itself keeps its vertical links, which is how uncover finds
            // these rows again.
            for (int j = m_right[idx(i)]; j != i; j = m_right[idx(j)]) {
                m_down[idx(m_up[idx(j)])] = m_down[idx(j)];
                m_up[idx(m_down[idx(j)])] = m_up[idx(j)];
                --m_size[idx(m_column[idx(j)])];
            }
        }
    }
    // Must mirror cover exactly, walking up and left: unlinked nodes still remember their
    // neighbours, and those are right only in reverse order.
    void uncover(int c) {
        for (int i = m_up[idx(c)]; i != c; i = m_up[idx(i)]) {
            for (int j = m_left[idx(i)]; j != i; j = m_left[idx(j)]) {
                ++m_size[idx(m_column[idx(j)])];
                m_down[idx(m_up[idx(j)])] = j;
                m_up[idx(m_down[idx(j)])] = j;
            }
        }
        m_right[idx(m_left[idx(c)])] = c;
        m_left[idx(m_right[idx(c)])] = c;
    }
    bool search(std::vector<int>& solution) {
        if (m_right[0] == 0) {
            return true;
        }
        int best = m_right[0];
        for (int c = m_right[0]; c != 0; c = m_right[idx(c)]) {
            if (m_size[idx(c)] < m_size[idx(best)]) {
                best = c;
            }
        }
        // Checked before cover, so this dead end has nothing to undo.
        if (m_size[idx(best)] == 0) {
            return false;
        }
        cover(best);
        for (int r = m_down[idx(best)]; r != best; r = m_down[idx(r)]) {
            ++m_tries;
            solution.push_back(m_rowOf[idx(r)]);
            for (int j = m_right[idx(r)]; j != r; j = m_right[idx(j)]) {
                cover(m_column[idx(j)]);
            }
            if (search(solution)) {
                return true;
            }
            // Goes left because the columns were covered going right.
            for (int j = m_left[idx(r)]; j != r; j = m_left[idx(j)]) {
                uncover(m_column[idx(j)]);
            }
            solution.pop_back();
        }
        uncover(best);
        return false;
    }

    int m_columns;
    std::vector<int> m_left, m_right, m_up, m_down, m_column, m_rowOf, m_size;
    long m_tries = 0;
};
