#!/usr/bin/env python3
"""Makes the fuzz targets' seed inputs from the stand-in's fixtures and small files of its own.
Run from the repository root with Debian's python3 (openpyxl): /usr/bin/python3 fuzz/make_seeds.py
The seeds are kept in fuzz/corpus/<target>/seed-*; inputs that once failed are kept beside them."""
import base64, glob, hashlib, io, json, os, re, struct, zlib

import openpyxl

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
CORPUS = os.path.join(ROOT, 'fuzz', 'corpus')


def put(target, data):
    folder = os.path.join(CORPUS, target)
    os.makedirs(folder, exist_ok=True)
    name = 'seed-' + hashlib.sha1(data).hexdigest()[:16]
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


def answer(data, code=0, msg='ok'):
    return json.dumps({'retCode': code, 'msg': msg, 'data': data}, ensure_ascii=False).encode()


def store_tables():
    for path in sorted(glob.glob(os.path.join(ROOT, 'standin', 'fixtures', '**', '*.json'), recursive=True)):
        try:
            doc = json.load(open(path, encoding='utf-8'))
        except ValueError:
            continue
        stores = doc.get('stores', {}) if isinstance(doc, dict) else {}
        for table, content in stores.items():
            rows = content.get('rows') if isinstance(content, dict) else content
            if isinstance(rows, list) and rows:
                yield table, rows


def answers():
    seen = 0
    for table, rows in store_tables():
        for i, body in enumerate([answer(rows[:3]), answer(rows[0]), answer({'list': rows[:2], 'total': len(rows)})]):
            pick = struct.pack('>H', (seen * 7 + i * 131) % 65536)
            if len(body) < 16384:
                put('fuzz_answer', pick + body)
        seen += 1
    # The envelope's own cases: refusals, nulls, a message only, numbers as text.
    for body in [b'{"retCode":-1,"msg":"\xe7\xbc\xba\xe5\xb0\x91"}', b'{"code":"0","message":null,"data":null}',
                 b'{"retCode":0,"data":[]}', b'{"retCode":0,"data":{}}', b'[]', b'{"retCode":1e400}']:
        put('fuzz_answer', b'\x00\x00' + body)


def templates():
    for table, rows in store_tables():
        if table.startswith('prt_template'):
            for row in rows[:4]:
                put('fuzz_print_template', b'\x00' + answer(row))
        if 'label' in table and isinstance(rows[0], dict) and 'fields' in rows[0]:
            put('fuzz_print_template', b'\x01' + answer(rows[:2]))


HEADER = ['货号', '品名', '单位', '规格', '换算比', '颜色', '尺码', '数量', '单价', '副单位数', '副单位名', '批号',
          '生产日期', '保质期天数', '序列号', '仓库', '备注', '自定义一', '自定义二', '自定义三']


def sheets():
    def book(rows, shared=True):
        wb = openpyxl.Workbook()
        ws = wb.active
        for r in rows:
            ws.append(r)
        out = io.BytesIO()
        wb.save(out)
        return out.getvalue()
    import datetime
    put('fuzz_xlsx', book([HEADER, ['G2001', '矿泉水', '瓶', '550ml', 1, None, None, 6, 3.5, None, None, 'B1',
                                    datetime.date(2024, 5, 1), 365, 'SN1,SN2', '总仓', '备注', 'a', 'b', 'c']]))
    put('fuzz_xlsx', book([HEADER, ['G2002', '方便面', '袋', '', 1, '', '', '=1+1', '4,5']]))
    put('fuzz_xlsx', book([['only one cell']]))


def png(width, height, pixels):
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
    raw = b''.join(b'\x00' + bytes(pixels[y * width:(y + 1) * width]) for y in range(height))
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 0, 0, 0, 0)) +
            chunk(b'IDAT', zlib.compress(raw)) + chunk(b'IEND', b''))


def pictures():
    checker = [255 if (x // 2 + y // 2) % 2 else 0 for y in range(16) for x in range(16)]
    bars = [0 if (x % 3) else 255 for y in range(8) for x in range(48)]
    for kind in range(3):
        put('fuzz_picture', bytes([kind]) + png(16, 16, checker))
        put('fuzz_picture', bytes([kind]) + png(48, 8, bars))
    for golden in sorted(glob.glob(os.path.join(ROOT, 'tests', 'print', 'golden', '*.png'))):
        data = open(golden, 'rb').read()
        if len(data) < 65536:
            put('fuzz_picture', b'\x01' + data)
    token = base64.b64encode(b'12345:abcdef').decode()
    for text in ['https://print.example/bind?token=' + token, 'token=' + token, 'token=%%%', '']:
        put('fuzz_picture', b'\x03' + text.encode())


def preferences():
    def text(v):
        return json.dumps(v, ensure_ascii=False, separators=(',', ':'))
    whole = {
        'windowPosition': text({'width': 1260.0, 'height': 720.0, 'x': 2.0, 'y': 2.0}),
        'serverAreaKey': 'china', 'currLanguage': 'zh_CN', 'rememberState': True, 'userSysFont': False,
        'fontScaleFactor': 1.0, 'sysThemeColor': 1, 'sysThemeMode': 0, 'deviceId': 'd-1',
        'accountList': [text({'code': '13900000000', 'password': 'old'}), text({'code': '13900000001'})],
        'refreshToken': text('r-old'), 'password/13900000000': text('pw'),
        'searchHomeItem': [text({'id': 3, 'name': '矿泉水'}), text({'name': 'no id'})],
        'SearchGoods': [text({'id': 601, 'name': '货品601'})], 'keyGuide': ['F2', 'F3'],
        'billListFilter': text({'type_id': 4, 'tp': {'id': 7, 'name': '王五'}}),
        'billLostCache/1001/7': text({'bill': {'type_id': 4, 'status': 0}, 'goods': []}),
    }
    put('fuzz_preferences', json.dumps(whole, ensure_ascii=False, indent=1).encode())
    put('fuzz_preferences', json.dumps({'windowPosition': text({'width': 1.0})}).encode()[:30])  # cut short
    for raw in [b'', b'{}', b'[]', b'null', b'{"a":1,"a":"2"}', b'{"k":"\ud800"}', b'\xef\xbb\xbf{}']:
        put('fuzz_preferences', raw)


def config():
    put('fuzz_config', open(os.path.join(ROOT, 'config', 'service.json'), 'rb').read())
    doc = json.load(open(os.path.join(ROOT, 'config', 'service.json'), encoding='utf-8'))
    doc.pop('aesIv')
    doc['maxAnswerBytes'] = -5
    doc['aesKey'] = '短'
    put('fuzz_config', json.dumps(doc, ensure_ascii=False).encode())
    for raw in [b'', b'[]', b'{"signKey":1}']:
        put('fuzz_config', raw)


def smtp():
    ok = [b'220 mail.example.com ESMTP\r\n',
          b'250-mail.example.com\r\n250-AUTH PLAIN LOGIN\r\n250-SIZE 10240000\r\n250 8BITMIME\r\n',
          b'334 \r\n', b'235 2.7.0 Authentication successful\r\n', b'250 2.1.0 Ok\r\n', b'250 2.1.5 Ok\r\n',
          b'354 End data with <CR><LF>.<CR><LF>\r\n', b'250 2.0.0 Ok: queued\r\n', b'221 2.0.0 Bye\r\n']
    put('fuzz_smtp', b'\x00'.join(ok))
    login = ok[:1] + [b'250-mail.example.com\r\n250 AUTH LOGIN\r\n', b'334 VXNlcm5hbWU6\r\n',
                      b'334 UGFzc3dvcmQ6\r\n'] + ok[3:]
    put('fuzz_smtp', b'\x00'.join(login))
    put('fuzz_smtp', b'\x00'.join(ok[:3] + [b'535 5.7.8 Error: authentication failed\r\n']))
    put('fuzz_smtp', b'\x00'.join(ok[:5] + [b'550 5.1.1 <buyer@example.com>: Recipient address rejected\r\n']))
    put('fuzz_smtp', b'421 4.3.2 Service not available\r\n')


def dictionary():
    keys = set()
    for path in glob.glob(os.path.join(ROOT, 'src', 'entity', '**', '*.cpp'), recursive=True):
        keys.update(re.findall(r'F\("([^"\\]+)"', open(path, encoding='utf-8').read()))
    keys.update(['retCode', 'code', 'msg', 'message', 'data', 'list', 'total', 'rows'])
    with open(os.path.join(ROOT, 'fuzz', 'answer.dict'), 'w', encoding='utf-8') as f:
        f.write('# The keys of the service\'s answers (the record tables\' JSON keys), made by make_seeds.py.\n')
        for k in sorted(keys):
            f.write('"\\"%s\\""\n' % k)
        for token in ['null', 'true', 'false', '-1', '0', '1.5', '1e308', '"', '[', ']', '{', '}', ':', ',']:
            f.write('"%s"\n' % token.replace('"', '\\"'))


answers()
templates()
sheets()
pictures()
preferences()
config()
smtp()
dictionary()
for t in sorted(os.listdir(CORPUS)):
    files = os.listdir(os.path.join(CORPUS, t))
    print(t, len(files), sum(os.path.getsize(os.path.join(CORPUS, t, f)) for f in files))
