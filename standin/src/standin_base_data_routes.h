#pragma once
// The catalogue's units, colour and size groups, the trade's standard library, attributes and
// price levels, kept in the store:
//   "unit" rows {id, name, unit_type, dual_name, default_spec_id, spec_list [{id, name,
//     unit_rate, sort_id}]} ("spec_names" is computed on reading);
//   "goods_unit" rows {id, name, unit_id, spec_id}: which goods use a unit and spec (tests seed it);
//   "sku_group" rows {group_id, group_name, type_id, sku_list [{id, std_id, name}]};
//   "sku_type" rows {id (the type), type_name};
//   "bill_sku" rows {id, sku_id, bill_id, bill_type}: items that bills use (tests seed it);
//   "std_attr" rows {id, name, type_id, trade_id}; "std_sku_group" rows {group_id, group_name,
//     type_id, trade_id, sku_list [{std_id, name}]};
//   "attr_type" rows {id, name, multi}; "attr" rows {id, name, type_id, sort_id};
//   "goods_attr" rows {id, attr_id}: details that goods carry (tests seed it);
//   "price_level" rows {id, name, type, sys, track}.
//
// Refusals, as the service makes them: duplicate spec names in one unit, a multi-package unit
// without exactly one spec of rate 1, deleting a unit that goods use; removing a colour or size
// that a bill uses (-1 with the bill's "id" and "type_id"); deleting an attribute type whose
// details goods carry (-1, unless "force"); deleting a built-in price level.
namespace standin {

class Server;

// Installs the routes once.
void installBaseDataRoutes(Server &server);

} // namespace standin
