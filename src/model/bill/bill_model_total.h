#pragma once
// A bill's amounts after an edit of one line alone (the whole recompute is BM::refreshTotal()).
class BM;
class CartGoods;

namespace BillTotals {
// The line recomputed from its SKUs, then the bill's figures summed again from every line's own:
// the figures of BM::refreshTotal() while the other lines are as their last recompute left them.
// An edit that changes more than one line recomputes the whole.
void refreshAfter(BM &bill, CartGoods &line);
} // namespace BillTotals
