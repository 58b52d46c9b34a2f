#pragma once
// Larger data sets of the bill centre and the account bills, built in code so that each test
// that needs them asks for them (the fixture files are read by every server).
//
// seedBillCentreBills: `count` bills (ids 1..count) of mixed types, statuses (drafts, placed,
// done), settlements and sources (every seventh from the online shop) in the bill store
// "bill_info", each with its head figures (qty, total, round, cart_total, expenses_money,
// final_total, cash_money, order_money, invoice) and one goods line ("goods_code",
// "goods_name", "comment") that the detail search finds.
//
// installAccountShopFixture: 45 shops in the "shop" store (ids 1..45, "机构01".."机构45") and
// 45 money accounts (codes "1001".."1045", parent "10") spread over the first three shops,
// and GET "base/subject/account" {par_code, page, page_size, shop_id?, q?} answering one line
// per account and shop it is kept in, {code, name, sys, total, sort_id, has_his, shop_id,
// shop_name}; balances are 100 + the account's number, exact to the cent.
namespace standin {

class Server;

void seedBillCentreBills(Server &server, int count = 250);
void installAccountShopFixture(Server &server);

} // namespace standin
