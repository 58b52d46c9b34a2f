#pragma once
// Saved bills as the bill loader reads them: GET "bill/info" with "id" and "type_id".
//
// Store: "bill_info" (one object per bill in the answer's shape: head keys, "rows" with
// "details" and "batchs", "subject", "write_off").
namespace standin {

class Server;

void installBillInfoRoutes(Server &server);

} // namespace standin
